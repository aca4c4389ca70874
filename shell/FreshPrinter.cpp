#include "shell/FreshPrinter.h"

#include <QPrintEngine>
#include <QPrinter>

namespace {
// The CUPS job options (pages per sheet, banner pages, job hold, the printer's own options) that Qt's
// print dialog gives a printer: one property of its print engine, outside the public keys.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

std::unique_ptr<QPrinter> freshPrinter(const QPrinter& configured) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (configured.outputFormat() == QPrinter::PdfFormat) {
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(configured.printerName());
    }
    // An empty name would turn a PDF printer into the system's printer.
    if (!configured.outputFileName().isEmpty()) printer->setOutputFileName(configured.outputFileName());
    copyPrintSettings(configured, *printer);
    return printer;
}

void copyPrintSettings(const QPrinter& configured, QPrinter& printer) {
    printer.setPdfVersion(configured.pdfVersion());
    printer.setResolution(configured.resolution());
    printer.setFullPage(configured.fullPage());
    printer.setPageLayout(configured.pageLayout());
    printer.setCopyCount(configured.copyCount());
    printer.setCollateCopies(configured.collateCopies());
    printer.setColorMode(configured.colorMode());
    printer.setDuplex(configured.duplex());
    printer.setPageOrder(configured.pageOrder());
    printer.setPaperSource(configured.paperSource());
    printer.setPrintRange(configured.printRange());
    printer.setPageRanges(configured.pageRanges());
    printer.setDocName(configured.docName());
    printer.setCreator(configured.creator());
    printer.setPrinterSelectionOption(configured.printerSelectionOption());
    printer.setFontEmbeddingEnabled(configured.fontEmbeddingEnabled());
    const QVariant jobOptions = configured.printEngine()->property(kCupsOptions);
    if (jobOptions.isValid()) printer.printEngine()->setProperty(kCupsOptions, jobOptions);
}
