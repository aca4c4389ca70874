#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace platform {

// The ISO-2022 form of 7-bit text, told by its escape sequences: ISO-2022-JP (ESC $ B, ESC $ @, ESC ( B,
// ESC ( J), ISO-2022-JP-2 (those and ESC $ A, ESC $ ( C, ESC $ ( D, ESC . A, ESC . F: Chinese, Korean,
// Latin-1 or Greek letters inside Japanese text), ISO-2022-KR (ESC $ ) C, with SO and SI) or ISO-2022-CN
// (ESC $ ) A, ESC $ ) G, ESC $ * H, with SO and SI). Japanese, Korean and Chinese mail programs wrote
// their address books and mail so. Its bytes
// are all below 0x80, so that it passes for ASCII and UTF-8 and the escapes for control characters: it is
// looked for before either. The name of the form, when the bytes hold its escapes and read in it without
// a fault; none otherwise (a file with such escapes that is not valid in the form is read as any other).
std::optional<QByteArray> iso2022Form(QByteArrayView bytes);

} // namespace platform
