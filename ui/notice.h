#pragma once

// A short notice that appears for a moment where it concerns the user, such as "nothing is drawn"
// at the picture, without a dialog to close: a small box in the style of a tool tip, which goes
// away after a few seconds. Assistive technology is told of it as a notification, which screen
// readers say as it appears.

#include <QLabel>
#include <QTimer>

class QPoint;
class QString;

namespace ui {

class Notice : public QLabel {
    Q_OBJECT
public:
    // How long a notice stays.
    static constexpr int kShownMilliseconds = 5000;

    // A notice of the window `owner` (it goes with the window).
    explicit Notice(QWidget *owner);

    // Shows the text with its top left corner at a point of the screen, in place of a notice
    // still shown.
    void Show(const QString &text, const QPoint &globalPos);

private:
    QTimer hide_;
};

// Makes a Notice a notification to assistive technology. Call before the first notice is created.
void InstallNoticeAccessibility();

} // namespace ui
