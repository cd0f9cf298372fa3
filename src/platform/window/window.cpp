#include "platform/window/window.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include <xcb/xcb.h>

#include "platform/graphics/gl/context.h"
#include "platform/window/artwork.h"
#include "platform/window/keyboard.h"
#include "platform/window/messages.h"

namespace platform {
namespace {

// A size that comes back within this time was the desktop's answer, not the user's doing.
constexpr int kRefusalMilliseconds = 500;
constexpr int kDesktopPatienceMilliseconds = 1000;

// Alt pressed and released alone gives the keys to the menu bar, whatever the style's own habit, and the
// title that has them is shown as chosen.
class AltKeyNavigation : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && (option->state & State_Selected) && widget && widget->hasFocus()) {
      QStyleOptionMenuItem chosen = *static_cast<const QStyleOptionMenuItem*>(option);
      chosen.state |= State_Sunken;
      return QProxyStyle::drawControl(element, &chosen, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// One for the application, which owns it.
QStyle* MenuBarStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new AltKeyNavigation;
    style->setParent(qApp);
  }
  return style;
}

// The desktop answers requests in its own time: this sleeps until its events come, and gives up after a
// while.
void AwaitDesktop(const std::function<bool()>& done) {
  QTimer patience;
  patience.setSingleShot(true);
  patience.start(kDesktopPatienceMilliseconds);
  QEventLoop events;
  while (!done() && patience.isActive()) events.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

class Window::Frame : public QWidget, public QAbstractNativeEventFilter {
 public:
  explicit Frame(const std::vector<MenuPopup>& popups) {
    surface->setSurfaceType(QSurface::OpenGLSurface);
    // The keys go to the frame, where the menu bar hears them too.
    surface->setFlag(Qt::WindowDoesNotAcceptFocus);
    surface->setFormat(gl::SurfaceFormat());
    container_ = createWindowContainer(surface, this);
    menuBar->setNativeMenuBar(false);
    menuBar->setStyle(MenuBarStyle());
    for (const MenuPopup& popup : popups) AddPopup(popup);
    setPalette(WithBackground(Qt::black));
    menuBar->setPalette(WithBackground(QApplication::palette().color(QPalette::Window)));
    menuBar->setAutoFillBackground(true);
    create();
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  // A window that the desktop destroyed, or another client, is gone for good: the window closes.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == winId()) {
      PostMessage({MessageId::Close});
    }
    return false;
  }

  int MenuHeight() const { return menuBar->isHidden() ? 0 : menuBar->sizeHint().height(); }
  Size ClientSize() const { return {width(), std::max(height() - MenuHeight(), 1)}; }
  QSize SizeFor(Size outer) const {
    return {outer.width - kWindowFrame.width, outer.height - kWindowFrame.height + MenuHeight()};
  }

  // The desktop answers in its own time, and may refuse. A request that comes back at the size that it was
  // made from, before the desktop was seen to grant it, is not repeated at once, lest the two go on for ever.
  // It is asked once more when the refusal time is over: what came back may have been a request of the
  // user's that the desktop answered after it.
  void RequestSize(QSize wanted) {
    if (wanted == size()) return;
    const bool refused = !granted_ && size() == requestedFrom_ && wanted == requested_ &&
                         !sinceRequest_.hasExpired(kRefusalMilliseconds);
    refused ? AskAgainLater() : Ask(wanted, false);
  }

  void Arrange() {
    const Size client = ClientSize();
    menuBar->setGeometry(0, 0, width(), MenuHeight());
    container_->setGeometry(0, MenuHeight(), client.width, client.height);
    if (std::exchange(reportedSize_, client) != client) PostMessage({MessageId::Size, kSizeRestored});
  }

  // The size at which the window first appears is its creator's own choice, and no news.
  void ShowFirst() {
    reportedSize_ = ClientSize();
    show();
    AwaitDesktop([this] { return surface->isExposed(); });
  }

  // On its way the desktop may pass through other sizes and states, which must not be taken for its answer.
  void SetFullscreen(bool fullscreen) {
    if (fullscreen == isFullScreen()) return;
    if (fullscreen) beforeFullscreen_ = {size(), isMaximized()};
    menuBar->setVisible(!fullscreen);
    setWindowState(windowState().setFlag(Qt::WindowFullScreen, fullscreen));
    if (isVisible()) {
      AwaitDesktop([&] {
        if (fullscreen) return isFullScreen() && size() == screen()->size();
        return !isFullScreen() && size() == beforeFullscreen_.size &&
               isMaximized() == beforeFullscreen_.maximized;
      });
    }
    Arrange();
  }

  QWindow* const surface = new QWindow;
  QMenuBar* const menuBar = new QMenuBar(this);
  std::function<void()> repaint;
  bool clipCursor = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    PostMessage({MessageId::Close});
  }

  void resizeEvent(QResizeEvent*) override {
    if (!asking_ && size() == requested_) granted_ = true;
    Arrange();
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      // A restore is news even when the client area kept its size: a request made meanwhile was dropped.
      const bool wasMinimized =
          static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
      if (isMinimized()) {
        PostMessage({MessageId::Size, kSizeMinimized});
      } else if (wasMinimized) {
        reportedSize_ = ClientSize();
        PostMessage({MessageId::Size, kSizeRestored});
      }
    } else if (event->type() == QEvent::ActivationChange) {
      if (!isActiveWindow()) keyboard_.ReleaseAll();
      PostMessage({MessageId::Activate});
    }
  }

  // Sees the events of every object of the application.
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == menuBar) OnMenuBarEvent(*event);
    // A key from the desktop reaches one of the application's windows before any widget: the frame's, or
    // that of a menu that has just closed, since the server sends the keys to a menu until it has heard that
    // the menu let go of the keyboard. Each key is seen there once, and is the window's unless a menu or a
    // dialog has it.
    if (IsOneOfOurWindows(target)) OnKeyEvent(*event);
    if (target == surface) OnSurfaceEvent(event->type());
    return false;
  }

 private:
  bool IsOneOfOurWindows(const QObject* target) const {
    if (!target->isWindowType()) return false;
    return target == windowHandle() || target == surface ||
           std::ranges::any_of(menus_, [&](const QMenu* menu) { return menu->windowHandle() == target; });
  }

  void OnKeyEvent(QEvent& event) {
    switch (event.type()) {
      case QEvent::KeyPress:
        // The menu bar keeps the focus after its loop, and tells of the end only as it takes the next key. A
        // key that waited in one batch with the loop's last is the window's once the loop is over.
        LeaveMenuBarWhenDone();
        if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget() && !menuBarHasKeys_)
          keyboard_.Press(static_cast<QKeyEvent&>(event));
        break;
      case QEvent::KeyRelease:
        // A key let go while a menu is open is the menu's: an Esc held since before then closes nothing.
        keyboard_.Release(static_cast<QKeyEvent&>(event), QApplication::activePopupWidget() != nullptr);
        break;
      default: break;
    }
  }

  void Ask(QSize wanted, bool again) {
    requestedFrom_ = size();
    requested_ = wanted;
    granted_ = false;
    askedAgain_ = again;
    sinceRequest_.start();
    // Qt may take the size for granted while it asks.
    asking_ = true;
    resize(wanted);
    asking_ = false;
  }

  void AskAgainLater() {
    if (std::exchange(askedAgain_, true)) return;
    QTimer::singleShot(kRefusalMilliseconds, this, [this, wanted = requested_, from = requestedFrom_] {
      if (windowState() == Qt::WindowNoState && requested_ == wanted && size() == from) Ask(wanted, true);
    });
  }

  // A widget inherits every colour that its palette does not set outright.
  static QPalette WithBackground(QColor color) {
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    return palette;
  }

  void AddPopup(const MenuPopup& popup) {
    QMenu* menu = menuBar->addMenu(QString::fromStdString(popup.title));
    menus_.push_back(menu);
    for (const MenuItem& item : popup.items) {
      if (item.text.empty()) {
        menu->addSeparator();
        continue;
      }
      // Choosing an item ends the menu loop, also one that the keys began.
      menu->addAction(QString::fromStdString(item.text), this, [this, command = item.command] {
        LeaveMenuBarWhenDone(true);
        PostMessage({MessageId::Command, command});
      });
    }
    connect(menu, &QMenu::aboutToShow, this, [this] {
      keyboard_.ReleaseAll();
      PostMessage({MessageId::EnterMenuLoop});
    });
    connect(menu, &QMenu::aboutToHide, this, [] { PostMessage({MessageId::ExitMenuLoop}); });
  }

  // While the menu bar has the keys it is in its menu loop, as while a menu is open. When it gives them up,
  // they go back to the window.
  void OnMenuBarEvent(const QEvent& event) {
    if (event.type() == QEvent::FocusIn) {
      if (static_cast<const QFocusEvent&>(event).reason() != Qt::MenuBarFocusReason) {
        // The window gives the focus back to where it was, which the menu bar may have left meanwhile.
        QTimer::singleShot(0, this, [this] { GiveBackTheKeys(); });
      } else if (!std::exchange(menuBarHasKeys_, true)) {
        keyboard_.ReleaseAll();
        PostMessage({MessageId::EnterMenuLoop});
      }
    } else if (event.type() == QEvent::FocusOut ||
               (event.type() == QEvent::KeyRelease && !menuBar->activeAction())) {
      QTimer::singleShot(0, this, [this] { LeaveMenuBarWhenDone(); });
    }
  }

  // A chosen command ends the loop whatever the menu bar still shows, for it may tell of its own end later.
  void LeaveMenuBarWhenDone(bool commandChosen = false) {
    const bool menuOpen = menuBar->activeAction() || QApplication::activePopupWidget();
    if (!menuBarHasKeys_ || (menuOpen && !commandChosen)) return;
    menuBarHasKeys_ = false;
    if (menuBar->activeAction()) menuBar->setActiveAction(nullptr);
    PostMessage({MessageId::ExitMenuLoop});
    GiveBackTheKeys();
  }

  // A click in the client area ends the menu loop, as Esc does.
  void TakeBackTheKeys() {
    QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menuBar, &cancel);
    LeaveMenuBarWhenDone();
  }

  void GiveBackTheKeys() {
    if (!menuBarHasKeys_ && focusWidget() == menuBar) menuBar->clearFocus();
  }

  void OnSurfaceEvent(QEvent::Type type) {
    switch (type) {
      case QEvent::Expose:
        if (!surface->isExposed()) break;
        if (repaint) repaint();
        PostMessage({MessageId::Paint});
        break;
      case QEvent::MouseMove:
        PostMessage({MessageId::SetCursor});
        PostMessage({MessageId::MouseMove});
        break;
      case QEvent::MouseButtonPress:
        if (menuBarHasKeys_) TakeBackTheKeys();
        PostMessage({MessageId::ButtonDown});
        break;
      case QEvent::MouseButtonRelease: PostMessage({MessageId::ButtonUp}); break;
      case QEvent::Leave:
        if (clipCursor && isActiveWindow()) BringCursorBack();
        break;
      default: break;
    }
  }

  void BringCursorBack() const {
    const QRect area = geometry();
    const QPoint at = QCursor::pos();
    if (area.contains(at)) return;
    QCursor::setPos(std::clamp(at.x(), area.left(), area.right()),
                    std::clamp(at.y(), area.top(), area.bottom()));
  }

  QWidget* container_ = nullptr;
  Keyboard keyboard_;
  bool menuBarHasKeys_ = false;
  std::vector<QMenu*> menus_;
  Size reportedSize_;
  struct {
    QSize size;
    bool maximized = false;
  } beforeFullscreen_;
  QSize requestedFrom_;
  QSize requested_;
  bool granted_ = false;
  bool asking_ = false;
  bool askedAgain_ = false;
  QElapsedTimer sinceRequest_;
};

Window::Window(const WindowDesc& desc) : frame_(std::make_unique<Frame>(desc.menu)) {
  frame_->setWindowIcon(PlayerIcon());
  SetTitle(desc.title);
  frame_->resize(frame_->SizeFor(desc.bounds.Extent()));
  frame_->move(desc.bounds.left, desc.bounds.top);
}

Window::~Window() = default;

void Window::Show() {
  if (!frame_->isVisible()) frame_->ShowFirst();
}

void Window::SetTitle(const std::string& title) { frame_->setWindowTitle(QString::fromStdString(title)); }

std::string Window::Title() const { return frame_->windowTitle().toStdString(); }

Rect Window::GetWindowRect() const {
  const Size client = GetClientSize();
  const Size frame = frame_->isFullScreen() ? Size{} : kWindowFrame;
  return Rect::At({frame_->x(), frame_->y()}, {client.width + frame.width, client.height + frame.height});
}

Size Window::GetClientSize() const { return frame_->ClientSize(); }

void Window::MoveWindow(const Rect& bounds) {
  if (frame_->windowState() != Qt::WindowNoState) return;
  if (const QPoint origin(bounds.left, bounds.top); origin != frame_->pos()) frame_->move(origin);
  frame_->RequestSize(frame_->SizeFor(bounds.Extent()).expandedTo(frame_->minimumSize()));
}

void Window::SetMinimumSize(Size outer) { frame_->setMinimumSize(frame_->SizeFor(outer)); }

void Window::SetFullscreen(bool fullscreen) { frame_->SetFullscreen(fullscreen); }

void Window::ShowArrowCursor() { frame_->surface->setCursor(Qt::ArrowCursor); }

void Window::HideCursor() { frame_->surface->setCursor(Qt::BlankCursor); }

void Window::ShowCursor(const CursorImage& image) {
  const QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.size.width,
                       image.size.height, QImage::Format_ARGB32);
  frame_->surface->setCursor(QCursor(QPixmap::fromImage(picture), image.hotspot.x, image.hotspot.y));
}

void Window::ClipCursor(bool clip) { frame_->clipCursor = clip; }

void Window::SetCapture(bool capture) {
  // The desktop holds the pointer for as long as a button is down; a grab beyond that would starve the menu.
  frame_->surface->setMouseGrabEnabled(capture && QApplication::mouseButtons() != Qt::NoButton);
}

QWidget* Window::Widget() const { return frame_.get(); }

QWindow* Window::Surface() const { return frame_->surface; }

void Window::SetRepaintHandler(std::function<void()> repaint) { frame_->repaint = std::move(repaint); }

}  // namespace platform
