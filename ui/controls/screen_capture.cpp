// Window capture and encoding of screen images.
#include "ui/controls/screen_capture.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "core/data/services/whole_file_writer.h"

int ScreenImageSave(int32_t format, QWidget* window, std::string& fileName) {
  // The widget renders itself without the window frame, so a maximised
  // window is captured without its borders.
  const QImage image = window != nullptr ? window->grab().toImage() : QImage();

  static const char* const kExtensions[] = {".bmp", ".jpg", ".PNG"};
  static const char* const kEncoders[] = {"BMP", "JPG", "PNG"};
  if (format < 0 || format > 2) return kScreenImageBadFormat;
  fileName += kExtensions[format];
  if (image.isNull()) return kScreenImageNoWindow;

  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, kEncoders[format])) return kScreenImageWriteFailed;
  const brunvel::WholeFileResult written =
      brunvel::WriteFileWhole(fileName, std::string_view(encoded.constData(), static_cast<size_t>(encoded.size())));
  return written.ok ? kScreenImageSaved : kScreenImageWriteFailed;
}
