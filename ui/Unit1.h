#pragma once

// The main window "Kmitavka": four input fields, five command buttons, the picture `obrazek` and
// the menu item "O programu".
//
// How a click becomes a picture: "Kreslení" runs Button1Click, which runs the shared draw command
// (core::MainWindowCommands::Draw) on this window: it makes the four fields editable, asks
// core::ReadPlotParameters to check the texts (T, fi, a, tmax in that order) and either moves the
// focus to the first wrong field and tells the user what is wrong, or hands the parameters to
// core::DrawGraph. DrawGraph draws on the picture's raster (obrazek->canvas()) over the graphs
// already there, in the colour chosen by GraphColorIndex, which it advances; the picture control
// repaints after the command. The commands reach the widgets only through core::MainWindow, which
// this window implements (TForm1::Window). Every handler runs inside ui::RunGuarded, so an
// arithmetic fault of the core is reported and the window goes on in the state the command reached.
//
// The picture leaves the program through its context menu (PopupMenu1: copy, save, print; see
// ui/picture_menu.h) and the keys Ctrl+S (save) and Ctrl+P (print), which work anywhere in the
// window while no dialog is open. The picture control takes no mouse input, so the window itself
// offers the menu where the picture is, also while the picture is hidden (before the first
// drawing, after "Mazání"): the picture is then the white raster it starts from. F10 takes the
// keyboard to the menu bar (ui/menu_bar_key.h).
//
// The same menu reads the graphs to a pupil who cannot see them: "Procházet graf" (Alt+G anywhere
// in the window) or a left click on the picture enters the trace mode, in which the keys move a
// cursor along the graphs and each point is shown, said and heard; "Přehrát graf" plays a graph
// as sound (ui/picture_trace.h).

#include "ui/field_edit.h"
#include "ui/raster_canvas.h"

#include "core/commands.h"

#include <QMainWindow>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QContextMenuEvent;
class QImage;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace ui {

class PictureMenu;
class PictureTrace;
class SessionEnd;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label4;
    FieldEdit *Edit1;
    FieldEdit *Edit2;
    PictureControl *obrazek;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QLabel *Label6;
    FieldEdit *Edit5;
    QPushButton *Button4;
    QLabel *Label3;
    FieldEdit *Edit3;
    QMenuBar *MainMenu1;
    QAction *Oprogramu1;
    QLabel *Label5;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    QPushButton *Button5;
    QLabel *Label7;
    QLabel *Label11;
    QLabel *Label12;
    QMenu *PopupMenu1; // the picture's context menu
    QAction *Kopirovatobrazek1;
    QAction *Ulozitobrazekjako1;
    QAction *Vytisknout1;
    QAction *Prochazetgraf1;
    QAction *Prehratgraf1;

    // Selects the pen colour of the next graph (core::GraphColors).
    std::int32_t GraphColorIndex = 0;

    void Button1Click(QObject *Sender); // "Kreslení": draw
    void Button3Click(QObject *Sender); // "Konec": end
    void Button2Click(QObject *Sender); // "Nové zadání fi": new phase
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    void FormActivate(QObject *Sender);
    void Button4Click(QObject *Sender); // "Mazání": erase
    void Oprogramu1Click(QObject *Sender);
    void Button5Click(QObject *Sender);            // "Nové zadání T": new period
    void Kopirovatobrazek1Click(QObject *Sender);  // "Kopírovat obrázek": to the clipboard
    void Ulozitobrazekjako1Click(QObject *Sender); // "Uložit obrázek jako…", Ctrl+S: to a file
    void Vytisknout1Click(QObject *Sender);        // "Vytisknout…", Ctrl+P: on paper
    void Prochazetgraf1Click(QObject *Sender);     // "Procházet graf", Alt+G: the trace mode
    void Prehratgraf1Click(QObject *Sender);       // "Přehrát graf": the graph as sound

    // Asks where to save the picture, suggesting a full path; returns the chosen path, or an
    // empty text when the user chose none. At first it is the window's file dialog; tests give
    // their own.
    std::function<QString(const QString &suggested)> AskSaveFileName;
    // Sets the printer up for the picture; returns false when the user gave up printing. Empty at
    // first: the platform's print dialog asks; tests give their own.
    std::function<bool(QPrinter &printer)> AskPrinter;

    // The picture's trace mode (ui/picture_trace.h).
    const PictureTrace &Trace() const { return *trace_; }

    // The file a save suggests: kmitavka.png in the user's pictures folder (in the home folder
    // when there is no pictures folder).
    static QString SuggestedPictureFile();

    // The session is about to end (log out, shut down): asks the close question. Yes lets the
    // session go on. That Yes stands only for the close that the session's end causes
    // (CloseForSessionEnd); if the session goes on after all, the next close asks again
    // (ui/session_end.h).
    bool ConfirmSessionEnd();
    // The session ends and the application is told to quit: closes the main window, asking the
    // close question unless the session's own question was answered Yes. Returns whether the
    // window is closed.
    bool CloseForSessionEnd();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A request for a context menu that no control took: the picture's menu, at the picture.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class Window; // the widgets as the shared commands see them

    // Setting up, in this order.
    void CreateMenu();
    void CreateControls();
    void CreatePictureMenu();
    void DescribeToAssistiveTechnology();
    void SetTabOrder();
    void ConnectHandlers();
    // Connects a signal to a handler that runs inside RunGuarded, with the sender as its Sender.
    template <class Sender, class Signal>
    void ConnectGuarded(Sender *sender, Signal signal, void (TForm1::*handler)(QObject *));

    // Asks the close question (FormCloseQuery); returns whether the window may close.
    bool AskToClose();
    // What leaves the program: the picture's pixels and its description.
    QImage PictureImage() const;
    QString PictureText() const;
    QString AskFileNameInDialog(const QString &suggested);
    void FocusField(FieldEdit *field);
    FieldEdit *FieldOf(core::InputField field) const;

    QScrollArea *scroller_;
    QWidget *client_;
    PictureMenu *pictureMenu_;
    SessionEnd *sessionEnd_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<core::MainWindowCommands> commands_;
    std::unique_ptr<PictureTrace> trace_; // ends before the commands and the picture
};

// The main window of the running program.
extern TForm1 *Form1;

} // namespace ui
