#include "ui/qt/DisplayPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QByteArrayList>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include "platform/TextEncoding.h"

namespace {

bool Headless(const QByteArray& platform) {
  return platform == "offscreen" || platform == "minimal";
}

// In a run without a screen, Qt's notes on what the run lacks are no news to
// the user; the program's own output is its boxes, written apart from these.
void DropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::abort();
  }
  (void)context;
}

// Qt's notes while it looks for a screen, held until it is known whether one
// came up: a display that could not be opened is no news either when the run
// goes on without one.
struct THeldNote {
  QtMsgType type;
  std::string category;
  QString text;
};

std::vector<THeldNote>& HeldNotes() {
  static std::vector<THeldNote> notes;
  return notes;
}

void HoldQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    for (const THeldNote& note : HeldNotes())
      std::fprintf(stderr, "%s\n", note.text.toLocal8Bit().constData());
    DropQtNotes(type, context, text);
  }
  HeldNotes().push_back({type, context.category ? context.category : "", text});
}

}  // namespace

// Qt switches the program's own locale to UTF-8 whatever the user's is, so
// this follows the user's locale.
TTerminalCode UserTerminalCode() { return SystemIsUtf8() ? TTerminalCode::Utf8 : TTerminalCode::EightBit; }

void ChoosePlatform() {
#if defined(Q_OS_LINUX)
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
  if (platforms.isEmpty()) {
    // The displays the environment names, in Qt's own order (Wayland first),
    // and the offscreen platform when none of them can be opened.
    QByteArrayList order;
    if (wayland || (x11 && qgetenv("XDG_SESSION_TYPE") == "wayland")) order << "wayland";
    if (x11) order << "xcb";
    order << "offscreen";
    platforms = order.join(';');
  } else if (!Headless(platforms)) {
    // The user's own choice comes first, but it must not end the run either.
    platforms += ";offscreen";
  }
  qputenv("QT_QPA_PLATFORM", platforms);
#endif
  qInstallMessageHandler(Headless(qgetenv("QT_QPA_PLATFORM")) ? DropQtNotes : HoldQtNotes);
}

void PlatformStarted() {
  if (NobodyToAsk()) {
    HeldNotes().clear();
    qInstallMessageHandler(DropQtNotes);
    return;
  }
  // A screen: Qt's notes go out as Qt writes them, those held first.
  qInstallMessageHandler(nullptr);
  for (const THeldNote& note : HeldNotes()) {
    const QMessageLogContext context(nullptr, 0, nullptr, note.category.c_str());
    qt_message_output(note.type, context, note.text);
  }
  HeldNotes().clear();
}

bool NobodyToAsk() {
  return Headless(QGuiApplication::platformName().toLatin1());
}
