#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>

// Web addresses the program hands to the desktop's browser. Only http and https addresses leave the
// program; anything else a user or a stored row may hold (mailto:, file:, javascript:) is refused here,
// so no text typed into a record can make the opener run a local file or a script.
namespace platform {

struct WebAddress {
    enum class Kind {
        Web,    // url holds the address to open, percent-encoded
        Empty,  // nothing to open
        NotWeb, // a scheme other than http or https
    };
    Kind kind = Kind::Empty;
    QString url;
};

// The trimmed text as a web address. Text without a scheme ("www.acme.com", "acme.com/jobs",
// "acme.com:8080/jobs") is taken as http. Blanks and quotes come out percent-encoded.
WebAddress webAddress(const QString& text);

enum class WebOpenResult {
    Opened,
    NoAddress, // an empty text, and the program has no home page
    NotWeb,    // refused: not http or https
    NoBrowser, // the desktop has no opener, or it could not be started
};

// Opens the text in the desktop's browser through the environment's launcher, as the one argument of
// the desktop opener, and returns at once. An empty text opens the program's home page. When the opener
// fails after it started (no browser on this desktop), failed is called then (ProcessLauncher::open).
WebOpenResult openWebAddress(const QString& text, ProcessLauncher::Failure failed = {});

} // namespace platform
