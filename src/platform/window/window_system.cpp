#include "platform/window/window_system.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QSettings>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <xcb/xcb.h>

namespace platform {
namespace {

// Qt aborts when it finds no display, and it can only be stopped from inside its message handler.
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  std::fputs("ディスプレイに接続できませんでした。\nCould not connect to a display.\n", stderr);
  std::_Exit(EXIT_FAILURE);
}

bool HoldsPulseFolder(const char* variable, const char* folder) {
  const char* parent = std::getenv(variable);
  std::error_code error;
  return parent && std::filesystem::exists(std::filesystem::path(parent) / folder, error);
}

// The player leaves nothing on disk, and neither may the libraries under it.
void ForbidCachesAndSettings() {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("__GL_SHADER_DISK_CACHE", "0", 0);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
  // Where no PulseAudio server has made its folder, the client would make it only to look inside.
  if (!HoldsPulseFolder("XDG_RUNTIME_DIR", "pulse") && !HoldsPulseFolder("HOME", ".config/pulse")) {
    setenv("PULSE_RUNTIME_PATH", "/dev/null/pulse", 0);
  }
}

// When the connection to the display breaks, as when the desktop kills it, Qt ends the process. What the
// records hold can no longer be taken down then, so the process ends before their destructors run.
void EndWithoutTheDisplay() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && xcb_connection_has_error(x11->connection())) std::_Exit(EXIT_FAILURE);
}

}  // namespace

struct WindowSystem::Toolkit {
  int argc = 1;
  char name[7] = "Player";
  char* argv[2] = {name, nullptr};
  QApplication application{argc, argv};
  QTranslator japanese;
};

WindowSystem::WindowSystem() {
  ForbidCachesAndSettings();
  const QtMessageHandler usualHandler = qInstallMessageHandler(ExitOnFatalMessage);
  toolkit_ = std::make_unique<Toolkit>();
  qInstallMessageHandler(usualHandler);
  // Registered after the global records were made, so it runs before they go; records made later than the
  // window system, such as function-local statics, may already be gone by then.
  static const bool ending = std::atexit(EndWithoutTheDisplay) == 0;
  (void)ending;

  // Qt adopts the user's locale; numbers in content files and shaders have a decimal point everywhere.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  QLocale::setDefault(QLocale::Japanese);
  if (toolkit_->japanese.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&toolkit_->japanese);
  }
}

WindowSystem::~WindowSystem() = default;

bool WindowSystem::IsConnected() { return QApplication::instance() != nullptr; }

ScreenInfo PrimaryScreen() {
  const QScreen* screen = QApplication::primaryScreen();
  return {{screen->size().width(), screen->size().height()}, qRound(screen->refreshRate())};
}

}  // namespace platform
