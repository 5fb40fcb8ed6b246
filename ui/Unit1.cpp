/*
 * Builds the main window from core::Form1Description and joins its widgets to the commands in
 * core::MainWindowCommands. A click or a menu action passes through ConnectGuarded and RunGuarded
 * to a handler, which calls the commands, the trace, or the clipboard, file and printing helpers;
 * the commands reach the widgets back through the nested Window class. The set-up steps depend on
 * each other: the controls come before the picture menu, which comes before the trace and the
 * signal connections. A request to close the window ends in closeEvent, which asks the closing
 * question unless the end of the session has already had its answer.
 */
#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/designed_controls.h"
#include "ui/fonts.h"
#include "ui/menu_bar_key.h"
#include "ui/picture_menu.h"
#include "ui/picture_output.h"
#include "ui/picture_trace.h"
#include "ui/printing.h"
#include "ui/session_end.h"
#include "ui/text.h"

#include "core/forms.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>

namespace ui {

TForm1 *Form1 = nullptr;

// ---------------------------------------------------------------------------------------------
// TForm1: the window the shared commands act on

FieldEdit *TForm1::FieldOf(core::InputField field) const
{
    // Usable only once CreateControls has set the four fields. A value outside the cases gives
    // Edit1, so the callers can use the result without a check.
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
    // Only the reference is kept here: the form makes this object in its initialiser list, before
    // any of its widgets exist. The widgets are looked up anew at each call.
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
        // Only the answers "Yes" and "No" are told apart by name; whatever else ShowBox returns
        // counts as the question being dismissed.
        const std::string_view answer =
            ShowBox(core::CloseQuestionDescription, QString::fromStdString(question));
        if (answer == "Yes")
            return core::CloseAnswer::Yes;
        return answer == "No" ? core::CloseAnswer::No : core::CloseAnswer::Dismissed;
    }
    core::Canvas &Picture() override { return form_.obrazek->canvas(); }
    core::WindowSize OuterSize() const override
    {
        // frameGeometry includes the title bar and borders the window system adds, which size()
        // would leave out.
        const QSize outer = form_.frameGeometry().size();
        return {outer.width(), outer.height()};
    }
    // close() sends a close event, so this request goes through closeEvent and its question like a
    // click on the close box.
    void RequestClose() override { form_.close(); }
    // The default locale is read at each call, so a separator kept from an earlier call may differ
    // from the present one.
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
    // From here on the steps need what CreateControls made: the menu takes the fields, the picture
    // and the scroller's viewport, and the next two steps find the controls by name.
    CreatePictureMenu();
    DescribeToAssistiveTechnology();
    SetTabOrder();
    ConnectHandlers();
    new DesignedFrame(this, QRect(form.left, form.top, form.width, form.height));
    // On a screen of another scale the graphs are drawn again at its ratio, and the trace's
    // cursor follows them.
    obrazek->onRatioChanged = [this] {
        // Redraw comes first, so that Follow places the cursor on graphs already drawn at the new
        // ratio. The handler is set only after CreatePictureMenu, because it uses trace_ without a
        // check.
        commands_->Redraw(obrazek->canvas());
        trace_->Follow();
    };

    // On first showing the focus is in the first field, its text selected.
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TForm1::CreateMenu()
{
    const core::FormDescription &form = core::Form1Description;
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(Text(form.menuName));
    MainMenu1->setAccessibleName(Text(form.menuAccessibleName));
    // Only the first described item becomes an action, and front() needs the menu description to
    // hold at least one.
    const core::MenuItemDescription &item = form.menu.front();
    Oprogramu1 = MainMenu1->addAction(Text(item.caption));
    Oprogramu1->setObjectName(Text(item.name));
    new MenuBarKey(this, MainMenu1);
}

void TForm1::CreateControls()
{
    // The controls keep their designed places whatever the window's size; when the window is
    // smaller than they need, the client area scrolls.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    // The client keeps its own size instead of being stretched or squeezed to the viewport; that
    // is what makes scroll bars appear in a small window.
    scroller_->setWidgetResizable(false);
    client_ = new QWidget;
    client_->setFont(DesignWindowFont());
    client_->setAutoFillBackground(true);

    // Created in the described order, which is also the order in which they paint, at client
    // coordinates of 96 dpi (other screens scale them through Qt).
    QRect contents;
    for (const core::ControlDescription &control : core::Form1Description.controls) {
        QWidget *widget = nullptr;
        // Each kind of control needs a case here: widget would otherwise stay null, and the lines
        // after the switch use it without a check.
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
        // The name is the key by which the members below, the accessibility texts and the tab
        // order find this widget, so it has to be the described one.
        widget->setObjectName(Text(control.name));
        widget->setGeometry(control.left, control.top, control.width, control.height);
        SetFixedColor(widget, QPalette::WindowText, control.color);
        SetFixedColor(widget, QPalette::Window, control.background);
        // The picture takes no mouse input; it paints its raster unchanged.
        widget->setEnabled(control.enabled);
        // Uniting with the empty starting rectangle gives the first control's geometry; each
        // further control can only enlarge it.
        contents |= widget->geometry();
    }
    // The size runs from the client's origin, not from the leftmost control. QRect::right() is the
    // last column inside, hence the 1: a control at left 10 with width 20 has right() 29 and needs
    // a client 30 wide.
    client_->setFixedSize(contents.right() + 1, contents.bottom() + 1);

    // The members point at widgets the loop has already made and client_ owns. A name here must
    // match one in the form description, and the type must suit the kind of control described
    // there.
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

    // The scroll area takes ownership of client_, which had no parent until now, and the main
    // window then takes the scroll area as its central widget.
    scroller_->setWidget(client_);
    setCentralWidget(scroller_);
}

void TForm1::CreatePictureMenu()
{
    pictureMenu_ = new PictureMenu(this, obrazek, client_, scroller_->viewport(),
                                   {Edit1, Edit2, Edit3, Edit5});
    PopupMenu1 = pictureMenu_->Menu();
    Kopirovatobrazek1 = pictureMenu_->Item("Kopirovatobrazek1");
    Ulozitobrazekjako1 = pictureMenu_->Item("Ulozitobrazekjako1");
    Vytisknout1 = pictureMenu_->Item("Vytisknout1");
    Prochazetgraf1 = pictureMenu_->Item("Prochazetgraf1");
    Prehratgraf1 = pictureMenu_->Item("Prehratgraf1");
    // The trace is given the picture and the commands, so obrazek must already be set and
    // commands_ must exist.
    trace_ = std::make_unique<PictureTrace>(this, obrazek, *commands_);
    // Saving asks for its file name through this member and not through the dialog directly, so
    // another function can be put in its place. Whatever stands here must return an empty string
    // for no choice.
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
        // Here control is the label and focusControl names the field it belongs to. If that field
        // also has an accessibleName of its own, the one set later in the order of the controls
        // stands.
        if (!control.focusControl.empty())
            Created<QWidget>(client_, control.focusControl)->setAccessibleName(Text(control.text));
    }
    // This follows the loop, so that a description the commands give the picture is not
    // overwritten by the designed one.
    commands_->DescribePicture();
}

void TForm1::SetTabOrder()
{
    const std::vector<const core::ControlDescription *> order = core::Form1Description.TabOrder();
    // Qt takes the order as a chain of neighbours: for A, B, C the calls are (A, B) and then (B,
    // C). With fewer than two controls nothing is set.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(Created<QWidget>(client_, order[i - 1]->name),
                    Created<QWidget>(client_, order[i]->name));
}

// Connects a signal to a handler that receives its sender, run inside RunGuarded. The lambda takes
// no parameters, so Qt drops the signal's own arguments, such as the checked state of clicked.
// Because this form is the connection's context, the connection ends when the form is destroyed.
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
    ConnectGuarded(Prochazetgraf1, &QAction::triggered, &TForm1::Prochazetgraf1Click);
    ConnectGuarded(Prehratgraf1, &QAction::triggered, &TForm1::Prehratgraf1Click);
    // The session's end asks through the same AskToClose as an ordinary close, so both put the
    // same question.
    sessionEnd_ = new SessionEnd(this, [this] { return AskToClose(); });
}

// ---------------------------------------------------------------------------------------------
// TForm1: commands

void TForm1::FocusField(FieldEdit *field)
{
    field->setFocus(Qt::OtherFocusReason);
    // Setting the focus on a field that already has it selects nothing, so the selection is made
    // explicitly.
    field->selectAll(); // also when the field had the focus already
}

// Defined here because deleting window_ needs the complete type of Window, which is defined in
// this source file.
TForm1::~TForm1() = default;

void TForm1::Button1Click(QObject *) { commands_->Draw(); }

void TForm1::Button5Click(QObject *) { commands_->NewPeriod(); }

void TForm1::Button2Click(QObject *) { commands_->NewPhase(); }

void TForm1::Button4Click(QObject *)
{
    // The trace ends first, so that no cursor is left standing on graphs that Erase removes.
    trace_->End();
    commands_->Erase();
}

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
    // The clipboard takes ownership of the data object. It holds the picture and its description
    // as they are now, so drawing later does not change what was copied.
    QGuiApplication::clipboard()->setMimeData(PictureMimeData(PictureImage(), PictureText()));
}

void TForm1::Ulozitobrazekjako1Click(QObject *)
{
    // An empty path means that no file was chosen; nothing is written and no message appears.
    const QString path = AskSaveFileName(SuggestedPictureFile());
    if (path.isEmpty())
        return;
    // Zero means the file was written; any other value is the error, which is turned into the
    // reason shown to the user.
    if (const int error = WriteFileWhole(path, PicturePng(PictureImage(), PictureText()))) {
        // The file, then why.
        const core::BoxDescription &box = core::SaveFailedBoxDescription;
        // Both texts go into one call of arg, which fills the two places in a single pass. With
        // two chained calls, a path containing "%2" would itself be taken for a place to fill.
        ShowBox(box, Text(box.text).arg(QDir::toNativeSeparators(path),
                                        Text(core::SaveFailureText(SaveFailureOf(error, path)))));
    }
}

void TForm1::Vytisknout1Click(QObject *)
{
    PrintRequest request;
    request.parent = this;
    request.documentName = ApplicationTitle();
    request.askPrinter = AskPrinter;
    request.execModal = ExecModal;
    // The picture, its shown size and its text are captured by value when the command starts, so
    // what is printed does not depend on changes made while the printer is being chosen.
    request.paint = [image = PictureImage(), shown = obrazek->size(),
                     text = PictureText()](QPaintDevice &printer) {
        return PrintPicture(printer, image, shown, text);
    };
    const PrintResult result = Print(request);
    // Only these two results bring up the failure box; any other result ends the command silently.
    if (result == PrintResult::Failed || result == PrintResult::Unavailable)
        ShowBox(core::PrintFailedBoxDescription);
}

void TForm1::Prochazetgraf1Click(QObject *) { trace_->Enter(); }

void TForm1::Prehratgraf1Click(QObject *) { trace_->PlayGraph(); }

QString TForm1::SuggestedPictureFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The system may name a pictures folder that does not exist, or none at all; the home folder
    // is suggested then.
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
    // The suffix is taken from the designed file name, and Qt adds it when the user types a name
    // without one: with a designed name ending in .png, typing "graph" gives "graph.png".
    dialog.setDefaultSuffix(QFileInfo(Text(file.fileName)).suffix());
    dialog.selectFile(suggested);
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    // constFirst must not be called on an empty list, so an accepted dialog without a file is
    // treated like a cancelled one.
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

// ---------------------------------------------------------------------------------------------
// TForm1: closing

bool TForm1::AskToClose()
{
    bool canClose = true;
    // When RunGuarded reports that the question did not run to its end, the window stays open,
    // whatever canClose was set to before that.
    if (!RunGuarded([&] { FormCloseQuery(this, canClose); }))
        canClose = false;
    return canClose;
}

bool TForm1::ConfirmSessionEnd() { return sessionEnd_->Confirm(); }

bool TForm1::CloseForSessionEnd() { return sessionEnd_->CloseWindow(); }

// The order of the two tests matters: AskToClose runs only when the session's answer does not
// cover this close, so the user is not asked twice. A refused event leaves the window open.
void TForm1::closeEvent(QCloseEvent *event)
{
    // A Yes given when the session asked stands only for the close that the session's end causes;
    // any other attempt to close uses it up and asks.
    event->setAccepted(sessionEnd_->AnswersThisClose() || AskToClose());
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // A request the picture menu does not take goes on to the usual handling of QMainWindow; one
    // it takes is accepted, so that it is not passed on to a parent.
    if (!pictureMenu_->Request(*event)) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    event->accept();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange both when the window becomes active and when it stops being so;
    // the second test lets only the first case through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded([this] { FormActivate(this); });
}

} // namespace ui
