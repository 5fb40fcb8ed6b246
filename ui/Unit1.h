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

#include "ui/raster_canvas.h"

#include "core/commands.h"

#include <QLineEdit>
#include <QMainWindow>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSessionManager;

namespace ui {

// An edit field that selects its whole text whenever it receives the focus: by Tab, by a click or
// from a command. When the window is merely reactivated the selection stays as it was.
class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool focusedByClick_ = false; // the coming press is the one that brought the focus
    bool swallowClick_ = false;   // that press is consumed, so it leaves the selection whole
};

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

    // Selects the pen colour of the next graph (core::GraphColors).
    std::int32_t GraphColorIndex = 0;

    void Button1Click(QObject *Sender); // "Kreslení": draw
    void Button3Click(QObject *Sender); // "Konec": end
    void Button2Click(QObject *Sender); // "Nové zadání fi": new phase
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    void FormActivate(QObject *Sender);
    void Button4Click(QObject *Sender); // "Mazání": erase
    void Oprogramu1Click(QObject *Sender);
    void Button5Click(QObject *Sender); // "Nové zadání T": new period

    // The session is about to end (log out, shut down): asks the close question. Yes lets the
    // session go on. That Yes stands only for the close that the session's end causes
    // (CloseForSessionEnd); if the session goes on after all, the next close asks again.
    bool ConfirmSessionEnd();
    // The session ends and the application is told to quit: closes the main window, asking the
    // close question unless the session's own question was answered Yes. Returns whether the
    // window is closed.
    bool CloseForSessionEnd();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Sees the application's Quit event, by which the session's end closes the windows.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Window; // the widgets as the shared commands see them

    // Setting up, in this order.
    void CreateMenu();
    void CreateControls();
    void DescribeToAssistiveTechnology();
    void SetTabOrder();
    void ConnectHandlers();
    // Connects a signal to a handler that runs inside RunGuarded, with the sender as its Sender.
    template <class Sender, class Signal>
    void ConnectGuarded(Sender *sender, Signal signal, void (TForm1::*handler)(QObject *));

    void CommitData(QSessionManager &manager);
    void FocusField(FieldEdit *field);
    FieldEdit *FieldOf(core::InputField field) const;

    QScrollArea *scroller_;
    QWidget *client_;
    bool sessionEndConfirmed_ = false;  // Yes to the session's question, not yet used
    bool closingForSessionEnd_ = false; // the close under way is the session's end
    std::unique_ptr<Window> window_;
    std::unique_ptr<core::MainWindowCommands> commands_;
};

// The main window of the running program.
extern TForm1 *Form1;

} // namespace ui
