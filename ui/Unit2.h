#pragma once

// The about window "Form2": what the program draws and what each button does. It is created hidden
// at start-up, shown modally by the main window's menu item "O programu", and closing it only hides
// it, so changes typed into its text stay until the next showing.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace ui {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    QPlainTextEdit *Memo1;
    QPushButton *Button1;

    void Button1Click(QObject *Sender); // "Konec": close the window

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool memoFilled_ = false;
};

// The about window of the running program.
extern TForm2 *Form2;

} // namespace ui
