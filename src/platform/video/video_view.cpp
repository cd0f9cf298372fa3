/*
 * Shows pictures in a child window that covers its parent's client area. `Show` leaves a picture
 * with the relay under a lock, and a queued call later hands it to the window on the relay's own
 * thread. `Resize` touches the window directly, so it belongs on that thread.
 */
#include "platform/video/video_view.h"

#include <QPainter>
#include <QPointer>
#include <QRasterWindow>
#include <atomic>
#include <mutex>

#include "platform/window/window.h"

namespace platform {
namespace {

class PictureWindow : public QRasterWindow {
 public:
  explicit PictureWindow(QWindow* parent) : QRasterWindow(parent) {
    setFlags(flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  }

  void SetPicture(std::optional<Bitmap> picture) {
    picture_ = std::move(picture);
    // No picture hides the window, so the parent shows again.
    setVisible(picture_.has_value());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!picture_) return;
    // The image borrows the pixels without copying them, row after row with no gap, at four bytes
    // each.
    const QImage image(reinterpret_cast<const uchar*>(picture_->pixels.data()), picture_->size.width,
                       picture_->size.height, QImage::Format_RGB32);
    QPainter(this).drawImage(QRect({}, size()), image);
  }

 private:
  std::optional<Bitmap> picture_;
};

}  // namespace

// Carries pictures to the main thread. When that is busy, only the latest one waits.
class VideoView::Relay : public QObject {
 public:
  explicit Relay(QWindow* parent) : window_(new PictureWindow(parent)) {}
  // The pointer is null if the parent has already deleted the window, and deleting null does
  // nothing.
  ~Relay() override { delete window_; }

  void Resize(Size newSize) {
    size = newSize;
    if (window_) window_->setGeometry(0, 0, newSize.width, newSize.height);
  }

  void Send(std::optional<Bitmap> picture) {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(picture);
    // Three sends before a delivery queue one call, which shows the third picture.
    if (!std::exchange(announced_, true))
      QMetaObject::invokeMethod(this, &Relay::Deliver, Qt::QueuedConnection);
  }

  std::atomic<Size> size;

 private:
  void Deliver() {
    std::unique_lock lock(mutex_);
    // Cleared under the lock that takes the picture, so a later `Send` queues a new call.
    announced_ = false;
    std::optional<Bitmap> picture = std::move(waiting_);
    // Senders need not wait while the window updates.
    lock.unlock();
    if (window_) window_->SetPicture(std::move(picture));
  }

  QPointer<PictureWindow> window_;  // its parent deletes it, should that go first
  std::mutex mutex_;
  std::optional<Bitmap> waiting_;
  bool announced_ = false;
};

VideoView::VideoView(const Window& parent) : relay_(std::make_unique<Relay>(parent.Surface())) {
  Resize(parent.GetClientSize());
}

VideoView::~VideoView() = default;

void VideoView::Resize(Size size) { relay_->Resize(size); }

Size VideoView::GetSize() const { return relay_->size; }

void VideoView::Show(std::optional<Bitmap> picture) { relay_->Send(std::move(picture)); }

}  // namespace platform
