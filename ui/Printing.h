#pragma once
// The application's one printer: Print Setup changes it, and the read-me
// view prints and previews through it, so the chosen printer, paper and
// orientation apply to every later print.

class QPrinter;
class QWidget;

QPrinter& ApplicationPrinter();

// Print Setup: the page setup dialog for the application's printer.
void OnFilePrintSetup(QWidget* parent);
