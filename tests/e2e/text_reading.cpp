#include "e2e/text_reading.h"

#include <QBuffer>
#include <QProcessEnvironment>

#include "e2e/guarded_process.h"

namespace pelora::e2e {
namespace {

constexpr int enlargement = 3;
constexpr int marginPixels = 20;
constexpr int ocrTimeoutMs = 20000;

QImage blackOnWhite(const QImage& client, const QRect& part,
                    const std::function<bool(std::uint32_t)>& isText) {
    QImage binary(part.size() + QSize(2 * marginPixels, 2 * marginPixels),
                  QImage::Format_Grayscale8);
    binary.fill(255);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const QPoint source = part.topLeft() + QPoint(x, y);
            if (client.valid(source) && isText(client.pixel(source) | 0xFF000000U)) {
                binary.setPixel(x + marginPixels, y + marginPixels, 0);
            }
        }
    }
    return binary.scaled(binary.size() * enlargement, Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
}

QString readWithTesseract(const QImage& client, const QRect& part,
                          const std::function<bool(std::uint32_t)>& isText,
                          const QStringList& options) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blackOnWhite(client, part, isText).save(&buffer, "PNG");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    const ToolResult read = runTool(QStringLiteral("tesseract"),
                                    QStringList{QStringLiteral("stdin"), QStringLiteral("stdout"),
                                                QStringLiteral("-l"), QStringLiteral("fra")} +
                                        options,
                                    environment, png, ocrTimeoutMs);
    return read.exitCode == 0 ? QString::fromUtf8(read.output).simplified() : QString();
}

}  // namespace

QString readTextLine(const QImage& client, const QRect& part,
                     const std::function<bool(std::uint32_t)>& isText) {
    return readWithTesseract(client, part, isText, {QStringLiteral("--psm"), QStringLiteral("7")});
}

// Read as a block of text, not as one line: as a line, a lone digit at a display scale was now
// and then read as nothing ("9" and "6" at full HD's 1.58, "4" at 1.5 and 2), and a run of draws
// meets every digit in every block. As a block, every number 1 to 28 in every block of the recap
// reads right at scales 1, 1.25, 1.5, 1.58 and 2, and with the block's cut a pixel off.
QString readNumber(const QImage& client, const QRect& part,
                   const std::function<bool(std::uint32_t)>& isText) {
    return readWithTesseract(client, part, isText,
                             {QStringLiteral("--psm"), QStringLiteral("6"), QStringLiteral("-c"),
                              QStringLiteral("tessedit_char_whitelist=0123456789")});
}

}  // namespace pelora::e2e
