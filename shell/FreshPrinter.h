#pragma once

#include <memory>

class QPrinter;

// A printer made afresh for one print, with every setting of the configured printer (the one "Print
// Setup" sets up): where it prints or the file it writes, the page, copies, colour, duplex, range and the
// print system's job options. Every print draws on such a printer and never on the configured one: Qt
// keeps a printer on which painting could not begin (a PDF file without a name) "active", and refuses
// every change that "Print Setup" makes to it afterwards, so one failed print would break printing until
// the program restarts.
std::unique_ptr<QPrinter> freshPrinter(const QPrinter& configured);

// The settings part of it: everything but the output format, the printer's name and the file name is
// copied onto printer.
void copyPrintSettings(const QPrinter& configured, QPrinter& printer);
