// Saves what an X screen shows as a PNG file, for the whole-program tests
// that read a window as a user sees it: the whole screen, or the part one
// window covers, as drawn there. --scale enlarges the picture smoothly, for
// a text recogniser that reads letters of a screen's size poorly.
// Usage: kor_screen_grab [--scale N] out.png [window-id]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kor_screen_grab [--scale N] out.png [window-id]\n");
  return 2;
}

// A whole number of 1 or more in text, or 0.
unsigned long long WholeNumber(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 0);
  return end == text || *end != '\0' ? 0 : value;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  unsigned long long scale = 1;
  if (argc > 2 && std::strcmp(argv[1], "--scale") == 0) {
    scale = WholeNumber(argv[2]);
    if (scale < 1 || scale > 8) return Usage();
    first = 3;
  }
  if (argc - first < 1 || argc - first > 2) return Usage();
  WId window = 0;
  if (argc - first == 2) {
    window = static_cast<WId>(WholeNumber(argv[first + 1]));
    if (window == 0) return Usage();
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    std::fprintf(stderr, "kor_screen_grab: no screen\n");
    return 1;
  }
  QImage image = screen->grabWindow(window).toImage();
  if (!image.isNull() && scale > 1)
    image = image.scaled(image.size() * static_cast<int>(scale), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[first]), "PNG")) {
    std::fprintf(stderr, "kor_screen_grab: could not grab or save %s\n", argv[first]);
    return 1;
  }
  return 0;
}
