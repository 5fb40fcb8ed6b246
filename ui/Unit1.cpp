#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/picture_output.h"
#include "ui/printing.h"

#include "core/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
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

// A control's font: the window font, or the design face in a size of its own, in pixels.
QFont ControlFont(const core::FormFont &font)
{
    if (font.isWindowFont())
        return DesignWindowFont();
    QFont qfont(DesignFontFamily());
    qfont.setPixelSize(font.pixelSize);
    qfont.setBold(font.bold);
    return qfont;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), std::ssize(text)); }

// A new control in its described font. The font comes before the text, so the text is laid out
// once, in the font it shows in.
template <class Control>
Control *WithFont(Control *control, const core::ControlDescription &description)
{
    control->setFont(ControlFont(description.font));
    return control;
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

// A label of the window: it fits its text to its width (FitTextToWidth) as it is first drawn. Its
// place and size are fixed, so the font it draws in matters to nothing before that; choosing it
// means loading the faces and sizes the labels use and measuring their texts, which would otherwise
// delay the window's appearing.
class DesignedLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!fitted_) {
            fitted_ = true;
            FitTextToWidth(this);
        }
        QLabel::paintEvent(event);
    }

private:
    bool fitted_ = false;
};

// Labels paint their own background and neither wrap nor move.
QLabel *NewLabel(QWidget *parent, const core::ControlDescription &control)
{
    auto *label = WithFont(new DesignedLabel(parent), control);
    label->setTextFormat(Qt::PlainText);
    label->setText(Text(control.text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    return label;
}

FieldEdit *NewEdit(QWidget *parent, const core::ControlDescription &control)
{
    auto *edit = WithFont(new FieldEdit(parent), control);
    // No limit on the text's length, as on the desktop's plain edit fields (Qt's default is 32767).
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(Text(control.text));
    return edit;
}

QPushButton *NewButton(QWidget *parent, const core::ControlDescription &control)
{
    auto *button = WithFont(new QPushButton(parent), control);
    button->setText(Text(control.text));
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

// A fixed colour of the description; theme colours are the desktop's own and stay as they are.
void SetFixedColor(QWidget *control, QPalette::ColorRole role, const core::FormColor &color)
{
    if (color.theme != core::ThemeColor::Fixed)
        return;
    QPalette palette = control->palette();
    palette.setColor(role, QColor::fromRgb(color.rgb));
    control->setPalette(palette);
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

// The control of that name, created from the window's description.
template <class Control>
Control *Created(const QWidget *client, std::string_view name)
{
    auto *control = client->findChild<Control *>(Text(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(control != nullptr);
    return control;
}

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
        ShowBox(core::MessageBoxDescription, QString::fromStdString(text));
    }
    core::CloseAnswer AskCloseQuestion(const std::string &question) override
    {
        const std::string_view answer =
            ShowBox(core::CloseQuestionDescription, QString::fromStdString(question));
        if (answer == "Yes")
            return core::CloseAnswer::Yes;
        return answer == "No" ? core::CloseAnswer::No : core::CloseAnswer::Dismissed;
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
    const core::FormDescription &form = core::Form1Description;
    // Before any control exists: assistive technology may ask about the picture at its creation.
    InstallPictureAccessibility();
    setObjectName(Text(form.name));
    setWindowTitle(Text(form.caption));
    CreateMenu();
    CreateControls();
    CreatePictureMenu();
    DescribeToAssistiveTechnology();
    SetTabOrder();
    ConnectHandlers();
    new DesignedFrame(this, QRect(form.left, form.top, form.width, form.height));
    // On a screen of another scale the graphs are drawn again at its ratio.
    obrazek->onRatioChanged = [this] { commands_->Redraw(obrazek->canvas()); };

    // On first showing the focus is in the first field, its text selected.
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TForm1::CreateMenu()
{
    const core::FormDescription &form = core::Form1Description;
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(Text(form.menuName));
    const core::MenuItemDescription &item = form.menu.front();
    Oprogramu1 = MainMenu1->addAction(Text(item.caption));
    Oprogramu1->setObjectName(Text(item.name));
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

    // Created in the described order, which is also the order in which they paint, at client
    // coordinates of 96 dpi (other screens scale them through Qt).
    QRect contents;
    for (const core::ControlDescription &control : core::Form1Description.controls) {
        QWidget *widget = nullptr;
        switch (control.kind) {
        case core::ControlKind::Label: widget = NewLabel(client_, control); break;
        case core::ControlKind::Edit: widget = NewEdit(client_, control); break;
        case core::ControlKind::Button: widget = NewButton(client_, control); break;
        case core::ControlKind::Image:
            widget = WithFont(new PictureControl(client_), control);
            break;
        case core::ControlKind::Memo:
            widget = WithFont(new QPlainTextEdit(client_), control);
            break;
        }
        widget->setObjectName(Text(control.name));
        widget->setGeometry(control.left, control.top, control.width, control.height);
        SetFixedColor(widget, QPalette::WindowText, control.color);
        SetFixedColor(widget, QPalette::Window, control.background);
        // The picture takes no mouse input; it paints its raster unchanged.
        widget->setEnabled(control.enabled);
        contents |= widget->geometry();
    }
    client_->setFixedSize(contents.right() + 1, contents.bottom() + 1);

    Label1 = Created<QLabel>(client_, "Label1");
    Label2 = Created<QLabel>(client_, "Label2");
    Label4 = Created<QLabel>(client_, "Label4");
    Edit1 = Created<FieldEdit>(client_, "Edit1");
    Edit2 = Created<FieldEdit>(client_, "Edit2");
    obrazek = Created<PictureControl>(client_, "obrazek");
    Button1 = Created<QPushButton>(client_, "Button1");
    Button2 = Created<QPushButton>(client_, "Button2");
    Button3 = Created<QPushButton>(client_, "Button3");
    Label6 = Created<QLabel>(client_, "Label6");
    Edit5 = Created<FieldEdit>(client_, "Edit5");
    Button4 = Created<QPushButton>(client_, "Button4");
    Label3 = Created<QLabel>(client_, "Label3");
    Edit3 = Created<FieldEdit>(client_, "Edit3");
    Label5 = Created<QLabel>(client_, "Label5");
    Label8 = Created<QLabel>(client_, "Label8");
    Label9 = Created<QLabel>(client_, "Label9");
    Label10 = Created<QLabel>(client_, "Label10");
    Button5 = Created<QPushButton>(client_, "Button5");
    Label7 = Created<QLabel>(client_, "Label7");
    Label11 = Created<QLabel>(client_, "Label11");
    Label12 = Created<QLabel>(client_, "Label12");

    scroller_->setWidget(client_);
    setCentralWidget(scroller_);
}

void TForm1::CreatePictureMenu()
{
    const core::FormDescription &form = core::Form1Description;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(Text(form.pictureMenuName));
    for (const core::MenuItemDescription &item : form.pictureMenu) {
        auto *action = new QAction(Text(item.caption), this);
        action->setObjectName(Text(item.name));
        if (!item.shortcut.empty())
            action->setShortcut(QKeySequence(Text(item.shortcut), QKeySequence::PortableText));
        addAction(action); // its key works anywhere in the window
        if (!item.pageOnly)
            PopupMenu1->addAction(action);
    }
    Kopirovatobrazek1 = findChild<QAction *>("Kopirovatobrazek1", Qt::FindDirectChildrenOnly);
    Ulozitobrazekjako1 = findChild<QAction *>("Ulozitobrazekjako1", Qt::FindDirectChildrenOnly);
    Vytisknout1 = findChild<QAction *>("Vytisknout1", Qt::FindDirectChildrenOnly);
    Q_ASSERT(Kopirovatobrazek1 != nullptr && Ulozitobrazekjako1 != nullptr &&
             Vytisknout1 != nullptr);

    // Shift+F10 asks for a context menu as the Menu key does. Not every platform makes a request
    // of the Menu key itself; where one does, that request comes first and its menu, once open,
    // takes the key.
    keyboardMenu_ = new QAction(this);
    keyboardMenu_->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    addAction(keyboardMenu_);

    AskSaveFileName = [this](const QString &suggested) { return AskFileNameInDialog(suggested); };
}

void TForm1::DescribeToAssistiveTechnology()
{
    // A field is named by the label that names it, and described with its unit.
    for (const core::ControlDescription &control : core::Form1Description.controls) {
        auto *widget = client_->findChild<QWidget *>(Text(control.name));
        if (!control.accessibleName.empty())
            widget->setAccessibleName(Text(control.accessibleName));
        if (!control.accessibleDescription.empty())
            widget->setAccessibleDescription(Text(control.accessibleDescription));
        if (!control.focusControl.empty())
            Created<QWidget>(client_, control.focusControl)->setAccessibleName(Text(control.text));
    }
    commands_->DescribePicture();
}

void TForm1::SetTabOrder()
{
    const std::vector<const core::ControlDescription *> order = core::Form1Description.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(Created<QWidget>(client_, order[i - 1]->name),
                    Created<QWidget>(client_, order[i]->name));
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
    ConnectGuarded(Kopirovatobrazek1, &QAction::triggered, &TForm1::Kopirovatobrazek1Click);
    ConnectGuarded(Ulozitobrazekjako1, &QAction::triggered, &TForm1::Ulozitobrazekjako1Click);
    ConnectGuarded(Vytisknout1, &QAction::triggered, &TForm1::Vytisknout1Click);
    connect(keyboardMenu_, &QAction::triggered, this, &TForm1::RequestKeyboardMenu);
#if QT_CONFIG(sessionmanager)
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TForm1::CommitData);
#endif
    // The session's end reaches the windows as the application's Quit event; a field's keyboard
    // request for a context menu is seen before the field takes it.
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

void TForm1::Kopirovatobrazek1Click(QObject *)
{
    QGuiApplication::clipboard()->setMimeData(PictureMimeData(PictureImage(), PictureText()));
}

void TForm1::Ulozitobrazekjako1Click(QObject *)
{
    const QString path = AskSaveFileName(SuggestedPictureFile());
    if (path.isEmpty())
        return;
    if (!WriteFileWhole(path, PicturePng(PictureImage(), PictureText()))) {
        const core::BoxDescription &box = core::SaveFailedBoxDescription;
        ShowBox(box, Text(box.text).arg(QDir::toNativeSeparators(path)));
    }
}

void TForm1::Vytisknout1Click(QObject *)
{
    PrintRequest request;
    request.parent = this;
    request.documentName = ApplicationTitle();
    request.askPrinter = AskPrinter;
    request.execModal = ExecModal;
    request.paint = [image = PictureImage(), shown = obrazek->size(),
                     text = PictureText()](QPaintDevice &printer) {
        return PrintPicture(printer, image, shown, text);
    };
    const PrintResult result = Print(request);
    if (result == PrintResult::Failed || result == PrintResult::Unavailable)
        ShowBox(core::PrintFailedBoxDescription);
}

QString TForm1::SuggestedPictureFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(Text(core::PictureFile.fileName));
}

QImage TForm1::PictureImage() const { return obrazek->canvas().snapshot(); }

QString TForm1::PictureText() const { return QString::fromStdString(commands_->Description()); }

QString TForm1::AskFileNameInDialog(const QString &suggested)
{
    const core::PictureFileDescription &file = core::PictureFile;
    QFileDialog dialog(this, Text(file.dialogCaption), suggested, Text(file.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(Text(file.fileName)).suffix());
    dialog.selectFile(suggested);
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

// ---------------------------------------------------------------------------------------------
// TForm1: the picture's context menu

void TForm1::ShowPictureMenu(const QPoint &globalPos) { PopupMenu1->popup(globalPos); }

bool TForm1::AtPicture(const QPoint &globalPos) const
{
    const QWidget *viewport = scroller_->viewport();
    return obrazek->rect().contains(obrazek->mapFromGlobal(globalPos)) &&
           viewport->rect().contains(viewport->mapFromGlobal(globalPos));
}

bool TForm1::PointerOverPicture() const
{
    const QPoint pointer = QCursor::pos();
    const QWidget *under = QApplication::widgetAt(pointer);
    // The picture takes no input but is found there; while it is hidden, the client area is.
    return (under == obrazek || under == client_) && AtPicture(pointer);
}

QPoint TForm1::PictureCorner() const
{
    const QWidget *viewport = scroller_->viewport();
    const QRect picture(obrazek->mapTo(viewport, QPoint(0, 0)), obrazek->size());
    const QRect shown = picture & viewport->rect();
    return viewport->mapToGlobal(shown.isEmpty() ? QPoint(0, 0) : shown.topLeft());
}

void TForm1::RequestKeyboardMenu()
{
    // As the platform asks for the Menu key: at the focused control's text cursor, passed on to
    // the controls around it while none takes it.
    QWidget *target = QApplication::focusWidget();
    if (target == nullptr || target->window() != this)
        target = this;
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (!AtPicture(event->globalPos())) {
            QMainWindow::contextMenuEvent(event);
            return;
        }
        ShowPictureMenu(event->globalPos());
    } else {
        // From the keyboard: at the pointer when it is over the picture, else at the picture.
        ShowPictureMenu(PointerOverPicture() ? QCursor::pos() : PictureCorner());
    }
    event->accept();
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
    // With the pointer over the picture, the Menu key or Shift+F10 in a field is for the picture.
    const bool field = watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit5;
    if (field && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse &&
        PointerOverPicture()) {
        ShowPictureMenu(QCursor::pos());
        return true;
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
