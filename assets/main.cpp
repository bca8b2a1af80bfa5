// Build-time tool: makes the pictures, cursor and sounds of the programs' system folder.
// Usage: make_system_files <system folder>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "SystemFiles.h"

namespace systemfiles {

bool WriteFile(const QString& File, const QByteArray& Bytes) {
  QSaveFile f(File);
  if (f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.commit()) return true;
  std::fprintf(stderr, "make_system_files: cannot write %s: %s\n", qPrintable(File), qPrintable(f.errorString()));
  return false;
}

}  // namespace systemfiles

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_system_files <system folder>\n");
    return 2;
  }
  // Text is drawn, so a font database is needed; no display is.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString root = QString::fromLocal8Bit(argv[1]);
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  for (const char* sub : {"Graphics", "Cursors", "Sounds"})
    if (!QDir().mkpath(root + QLatin1String(sub))) {
      std::fprintf(stderr, "make_system_files: cannot create %s%s\n", qPrintable(root), sub);
      return 1;
    }
  if (!systemfiles::MakePictures(root) || !systemfiles::MakeSounds(root + QStringLiteral("Sounds/"))) return 1;
  return 0;
}
