#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/fonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <variant>

namespace ui {

TForm1 *Form1 = nullptr;

// ---------------------------------------------------------------------------------------------
// FieldEdit

FieldEdit::FieldEdit(QWidget *parent) : QLineEdit(parent) {}

void FieldEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return; // the window came back: the field keeps its selection
    selectAll();
    focusedByClick_ = reason == Qt::MouseFocusReason;
}

void FieldEdit::mousePressEvent(QMouseEvent *event)
{
    const bool focusing = std::exchange(focusedByClick_, false);
    if (focusing && event->button() == Qt::LeftButton) {
        // The click that brought the focus would put the cursor where it landed; the whole text
        // stays selected instead, ready to be typed over.
        swallowClick_ = true;
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void FieldEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (swallowClick_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void FieldEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(swallowClick_, false)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Building blocks of the layout

namespace {

// Labels, fields and buttons that do not use the window font (ui::DesignWindowFont) have the
// design face in a size of their own, in pixels.
QFont FormFont(int pixelSize, bool bold = false)
{
    QFont font(DesignFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Labels paint their own background and neither wrap nor move.
QLabel *NewLabel(QWidget *parent, const QString &text, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    return label;
}

FieldEdit *NewEdit(QWidget *parent, const QString &text, const QString &accessibleName)
{
    auto *edit = new FieldEdit(parent);
    edit->setFont(FormFont(13));
    // No limit on the text's length, as on the desktop's plain edit fields (Qt's default is 32767).
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(text);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QPushButton *NewButton(QWidget *parent, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(FormFont(13, true));
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

// The stand-in for "MS Sans Serif" runs a few per cent wider than the font the window was laid out
// with; a label whose text would be cut at its designed width gets a slightly narrower font
// instead.
void FitTextToWidth(QLabel *label)
{
    QFont font = label->font();
    const int advance = QFontMetrics(font).horizontalAdvance(label->text());
    if (advance < label->width())
        return;
    // Start from the stretch that the width ratio asks for; step down only if rounding left it
    // a pixel too wide.
    int stretch = std::clamp(100 * (label->width() - 1) / advance, 80, 99);
    font.setStretch(stretch);
    while (stretch > 80 && QFontMetrics(font).horizontalAdvance(label->text()) >= label->width())
        font.setStretch(--stretch);
    label->setFont(font);
}

// The picture is an image to assistive technology (a graphic), not a plain container; its
// description says what has been drawn.
QAccessibleInterface *PictureAccessibility(const QString &, QObject *object)
{
    if (auto *picture = qobject_cast<PictureControl *>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

void InstallPictureAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(PictureAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

struct Place {
    QWidget *control;
    int left, top, width, height;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TForm1: the window the shared commands act on

FieldEdit *TForm1::FieldOf(core::InputField field) const
{
    switch (field) {
    case core::InputField::Edit1: return Edit1;
    case core::InputField::Edit2: return Edit2;
    case core::InputField::Edit3: return Edit3;
    case core::InputField::Edit5: return Edit5;
    }
    return Edit1;
}

// The widgets as the shared commands see them.
class TForm1::Window final : public core::MainWindow {
public:
    explicit Window(TForm1 &form) : form_(form) {}

    std::string FieldText(core::InputField field) const override
    {
        return form_.FieldOf(field)->text().toStdString();
    }
    void SetFieldText(core::InputField field, const std::string &text) override
    {
        form_.FieldOf(field)->setText(QString::fromStdString(text));
    }
    void SetFieldReadOnly(core::InputField field, bool readOnly) override
    {
        form_.FieldOf(field)->setReadOnly(readOnly);
    }
    void FocusField(core::InputField field) override { form_.FocusField(form_.FieldOf(field)); }
    void ShowMessage(const std::string &text) override
    {
        ShowApplicationMessage(QMessageBox::NoIcon, QString::fromStdString(text));
    }
    core::CloseAnswer AskCloseQuestion(const std::string &question) override
    {
        ScreenCentredBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                             QString::fromStdString(question), QMessageBox::NoButton);
        // Yes stands left of No on every desktop.
        box.setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
        box.setTextFormat(Qt::PlainText);
        QPushButton *yes = box.addButton(QMessageBox::Yes);
        yes->setText(QStringLiteral("&Yes"));
        QPushButton *no = box.addButton(QMessageBox::No);
        no->setText(QStringLiteral("&No"));
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        ExecModal(box);
        if (box.clickedButton() == yes)
            return core::CloseAnswer::Yes;
        return box.clickedButton() == no ? core::CloseAnswer::No : core::CloseAnswer::Dismissed;
    }
    core::Canvas &Picture() override { return form_.obrazek->canvas(); }
    core::WindowSize OuterSize() const override
    {
        const QSize outer = form_.frameGeometry().size();
        return {outer.width(), outer.height()};
    }
    void RequestClose() override { form_.close(); }
    std::string DecimalSeparator() const override { return QLocale().decimalPoint().toStdString(); }
    void SetPictureDescription(const std::string &text) override
    {
        form_.obrazek->setAccessibleDescription(QString::fromStdString(text));
    }

private:
    TForm1 &form_;
};

// ---------------------------------------------------------------------------------------------
// TForm1: setting up the window

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), window_(std::make_unique<Window>(*this)),
      commands_(std::make_unique<core::MainWindowCommands>(*window_, GraphColorIndex))
{
    // Before any control exists: assistive technology may ask about the picture at its creation.
    InstallPictureAccessibility();
    setWindowTitle(QStringLiteral("Kmitavka"));
    CreateMenu();
    CreateControls();
    LayOutControls();
    DescribeToAssistiveTechnology();
    SetTabOrder();
    ConnectHandlers();
    new DesignedFrame(this, QRect(2, 6, 797, 566));

    // On first showing the focus is in the first field, its text selected.
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TForm1::CreateMenu()
{
    MainMenu1 = menuBar();
    Oprogramu1 = MainMenu1->addAction(QStringLiteral("O programu"));
}

void TForm1::CreateControls()
{
    // The controls keep their designed places whatever the window's size; when the window is
    // smaller than they need, the client area scrolls.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(false);
    client_ = new QWidget;
    client_->setFont(DesignWindowFont());
    client_->setAutoFillBackground(true);

    // Created in this order, which is also the order in which they paint.
    QWidget *const c = client_;
    Label1 = NewLabel(c, QStringLiteral("Zadejte a"), FormFont(13));
    Label2 = NewLabel(c, QStringLiteral("Zadejte T"), FormFont(13));
    Label4 = NewLabel(c, QStringLiteral("Graf funkce y=a*sin(om*t+fi), om=2*pi/T."), FormFont(16));
    obrazek = new PictureControl(c);
    Label6 = NewLabel(c, QStringLiteral("tmax"), FormFont(13));
    Label3 = NewLabel(c, QStringLiteral("Zadejte fi"), FormFont(13));
    Label5 = NewLabel(c, QStringLiteral("*pi"), FormFont(13, true));
    Label8 = NewLabel(c, QStringLiteral("s"), FormFont(13, true));
    Label9 = NewLabel(c, QStringLiteral("s"), FormFont(13, true));
    Label10 = NewLabel(c, QStringLiteral("j"), FormFont(13, true));
    Label7 =
        NewLabel(c,
                 QStringLiteral("Je možno modelovat grafy výše popsané funkce. Amplituda a>=1, "
                                "aby se dobře vykreslovalo měřítko na ose y. Toho lze dosáhnout "),
                 DesignWindowFont());
    Label11 = NewLabel(c, QString(), DesignWindowFont());
    Label12 =
        NewLabel(c,
                 QStringLiteral("pomocí vhodně  zvolených jednotek - j. Fázový posun fi je "
                                "nutno zadávat jako násobky pi - je to kvůli lepší představě."),
                 DesignWindowFont());
    Edit1 = NewEdit(c, QStringLiteral("2.5"), Label1->text());
    Edit2 = NewEdit(c, QStringLiteral("3"), Label2->text());
    Button1 = NewButton(c, QStringLiteral("Kreslení"));
    Button2 = NewButton(c, QStringLiteral("Nové zadání fi"));
    Button3 = NewButton(c, QStringLiteral("Konec"));
    Edit5 = NewEdit(c, QStringLiteral("5"), Label6->text());
    Button4 = NewButton(c, QStringLiteral("Mazání"));
    Edit3 = NewEdit(c, QStringLiteral("1"), Label3->text());
    Button5 = NewButton(c, QStringLiteral("Nové zadání T"));

    QPalette silverRed = Label4->palette();
    silverRed.setColor(QPalette::Window, QColor(192, 192, 192));
    silverRed.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label4->setPalette(silverRed);

    // The picture takes no mouse input; it paints its raster unchanged.
    obrazek->setEnabled(false);

    scroller_->setWidget(client_);
    setCentralWidget(scroller_);
}

void TForm1::LayOutControls()
{
    // Client coordinates and sizes at 96 dpi; other screens scale them through Qt.
    // clang-format off
    const Place layout[] = {
        // control    left  top  width height
        {Label1,        8,   75,   57,   16},
        {Label2,        8,  115,   58,   16},
        {Label4,      312,    8,  298,   20},
        {obrazek,     152,   72,  625,  433},
        {Label6,        8,  195,   28,   16},
        {Label3,        8,  155,   55,   16},
        {Label5,      126,  155,   20,   16},
        {Label8,      128,  115,    9,   16},
        {Label9,      128,  195,    9,   16},
        {Label10,     128,   75,    5,   17},
        {Label7,      152,   32,  622,   13},
        {Label11,     136,   48,    3,   13},
        {Label12,     155,   48,  555,   13},
        {Edit1,        80,   72,   41,   24},
        {Edit2,        80,  112,   41,   24},
        {Button1,       8,  280,   73,   33},
        {Button2,       8,  376,  113,   33},
        {Button3,       8,  472,   65,   33},
        {Edit5,        80,  192,   41,   24},
        {Button4,       8,  424,   73,   33},
        {Edit3,        80,  152,   41,   24},
        {Button5,       8,  328,  113,   33},
    };
    // clang-format on
    QRect contents;
    for (const Place &place : layout) {
        place.control->setGeometry(place.left, place.top, place.width, place.height);
        contents |= place.control->geometry();
    }
    client_->setFixedSize(contents.right() + 1, contents.bottom() + 1);
    for (QLabel *label : client_->findChildren<QLabel *>())
        FitTextToWidth(label);
}

void TForm1::DescribeToAssistiveTechnology()
{
    obrazek->setAccessibleName(QStringLiteral("Obrázek s grafy"));
    commands_->DescribePicture();
    for (const core::InputField field : {core::InputField::Edit1, core::InputField::Edit2,
                                         core::InputField::Edit3, core::InputField::Edit5})
        FieldOf(field)->setAccessibleDescription(
            QString::fromStdString(core::FieldDescription(field)));
}

void TForm1::SetTabOrder()
{
    QWidget *const tabOrder[] = {Edit1, Edit2,   Button1, Button2, Button3,
                                 Edit5, Button4, Edit3,   Button5};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

template <class Sender, class Signal>
void TForm1::ConnectGuarded(Sender *sender, Signal signal, void (TForm1::*handler)(QObject *))
{
    connect(sender, signal, this,
            [this, sender, handler] { RunGuarded([&] { (this->*handler)(sender); }); });
}

void TForm1::ConnectHandlers()
{
    ConnectGuarded(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    ConnectGuarded(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    ConnectGuarded(Button5, &QPushButton::clicked, &TForm1::Button5Click);
    ConnectGuarded(Oprogramu1, &QAction::triggered, &TForm1::Oprogramu1Click);
#if QT_CONFIG(sessionmanager)
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TForm1::CommitData);
#endif
    // The session's end reaches the windows as the application's Quit event.
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// TForm1: commands

void TForm1::FocusField(FieldEdit *field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll(); // also when the field had the focus already
}

TForm1::~TForm1() = default;

void TForm1::Button1Click(QObject *) { commands_->Draw(); }

void TForm1::Button5Click(QObject *) { commands_->NewPeriod(); }

void TForm1::Button2Click(QObject *) { commands_->NewPhase(); }

void TForm1::Button4Click(QObject *) { commands_->Erase(); }

void TForm1::Button3Click(QObject *) { commands_->End(); }

void TForm1::FormCloseQuery(QObject *, bool &CanClose) { CanClose = commands_->CloseQuery(); }

void TForm1::FormActivate(QObject *) {}

void TForm1::Oprogramu1Click(QObject *)
{
    if (Form2 != nullptr)
        ExecModal(*Form2);
}

bool TForm1::ConfirmSessionEnd()
{
    bool canClose = true;
    if (!RunGuarded([&] { FormCloseQuery(this, canClose); }))
        canClose = false;
    sessionEndConfirmed_ = canClose;
    return canClose;
}

bool TForm1::CloseForSessionEnd()
{
    if (!isVisible())
        return true;
    closingForSessionEnd_ = true;
    const bool closed = close();
    closingForSessionEnd_ = false;
    return closed;
}

void TForm1::CommitData(QSessionManager &manager)
{
#if QT_CONFIG(sessionmanager)
    if (!manager.allowsInteraction())
        return; // no question can be asked; nothing would be lost
    const bool mayEnd = ConfirmSessionEnd();
    manager.release();
    if (!mayEnd)
        manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A Yes given when the session asked stands only for the close that the session's end causes;
    // any other attempt to close uses it up and asks.
    const bool answered = std::exchange(sessionEndConfirmed_, false) && closingForSessionEnd_;
    bool canClose = true;
    if (!answered && !RunGuarded([&] { FormCloseQuery(this, canClose); }))
        canClose = false;
    event->setAccepted(canClose);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !CloseForSessionEnd()) {
        event->ignore();
        return true; // the main window stays open, and so does the program
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded([this] { FormActivate(this); });
}

} // namespace ui
