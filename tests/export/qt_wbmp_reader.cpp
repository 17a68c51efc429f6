// Reads WBMP files with Qt's image plugin and prints each as a plain PBM
// (P1: 1 is black) on standard output, in order. Exit status 77 when Qt has
// no WBMP plugin, 1 when a file does not read.

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qt_wbmp_reader FILE.wbmp...\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!QImageReader::supportedImageFormats().contains("wbmp")) {
    std::fprintf(stderr, "Qt has no WBMP image plugin\n");
    return 77;
  }
  for (int i = 1; i < argc; ++i) {
    QImageReader reader(QString::fromLocal8Bit(argv[i]), "wbmp");
    const QImage image = reader.read();
    if (image.isNull()) {
      std::fprintf(stderr, "Qt cannot read %s: %s\n", argv[i], qPrintable(reader.errorString()));
      return 1;
    }
    std::printf("P1\n%d %d\n", image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) std::printf("%c", qGray(image.pixel(x, y)) < 128 ? '1' : '0');
      std::printf("\n");
    }
  }
  return 0;
}
