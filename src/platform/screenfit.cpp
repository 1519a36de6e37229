#include "platform/screenfit.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kladomer {

void FitIntoAvailableScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame's parts around the client area (zero before the window
    // manager has framed the window).
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();

    const QSize room(available.width() - frameWidth, available.height() - frameHeight);
    const QSize size = client.size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != client.size())
        window->resize(size);

    // The frame's top-left corner, moved so that the frame lies inside the
    // available area; a window larger than the area keeps its top-left
    // corner (and title bar) in it.  A top-level window's move() places its
    // frame.
    const int outerWidth = size.width() + frameWidth;
    const int outerHeight = size.height() + frameHeight;
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - outerWidth));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - outerHeight));
    if (left != frame.left() || top != frame.top())
        window->move(left, top);
}

namespace {

QScreen* ScreenOf(const QWidget* window)
{
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

/// Watches one dialog: on every show and resize it caps the dialog's size
/// to the screen and brings it inside.
class ScreenKeeper final : public QObject {
public:
    explicit ScreenKeeper(QWidget* dialog) : QObject(dialog), dialog_(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Moved by the user, a dialog goes where they put it; shown or grown
        // by its texts, it is brought inside.
        if (watched == dialog_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
            // After the event has done its work (a show places the dialog
            // over its owner), once per turn of the event loop.
            if (!pending_) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    keep();
                });
            }
            if (event->type() == QEvent::Show)
                keep();
        }
        return false;
    }

private:
    void keep()
    {
        if (!dialog_ || !dialog_->isVisible())
            return;
        const QSize room = ClientRoomOnScreen(dialog_);
        if (capped_ != room) {
            capped_ = room;
            dialog_->setMaximumSize(dialog_->maximumSize().boundedTo(room).expandedTo(dialog_->minimumSize()));
        }
        FitIntoAvailableScreen(dialog_);
    }

    QPointer<QWidget> dialog_;
    QSize capped_;
    bool pending_ = false;
};

} // namespace

QSize ClientRoomOnScreen(const QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QRect available = screen->availableGeometry();
    int frameWidth = window->frameGeometry().width() - window->geometry().width();
    int frameHeight = window->frameGeometry().height() - window->geometry().height();
    if (frameHeight <= 0) {
        frameHeight = 2 * window->fontMetrics().lineSpacing();
        frameWidth = std::max(frameWidth, 8);
    }
    return {std::max(1, available.width() - frameWidth), std::max(1, available.height() - frameHeight)};
}

void KeepInsideScreen(QWidget* dialog) { new ScreenKeeper(dialog); }

QString BreakableText(const QString& text)
{
    // A zero-width space after the marks where a path or a reason may
    // break, in runs longer than a short line.
    constexpr int longRun = 30;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= longRun / 3 && (c == u'/' || c == u'\\' || c == u'.' || c == u'_' || c == u':' || c == u'-')) {
            out += QChar(0x200B);
            run = 0;
        } else if (run >= longRun) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

} // namespace kladomer
