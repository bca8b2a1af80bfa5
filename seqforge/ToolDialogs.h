#pragma once
// The file dialogs of the tools: the main window's open and save dialogs, set up anew for each
// command, with the suite's filter texts ("Description|mask;mask|Description|mask").
#include <QString>
#include <QStringList>

namespace seqforge {

// The filter text as Qt name filters: "Description (mask mask)".
QStringList DialogFilters(const QString& Pairs);
// Runs the open dialog; the chosen files, empty on cancel. FilterIndex counts from 0.
QStringList RunOpenDialog(const QString& Title, const QString& Filter, int FilterIndex, bool Multiple);
// Runs the save dialog; the chosen name ("" on cancel) with DefaultExt added when it has none.
QString RunSaveDialog(const QString& Title, const QString& Filter, int FilterIndex, const QString& DefaultExt,
                      const QString& ProposedName);

// "Plain sequences (FASTA, SEQ, TXT, GBK)|..." of the sequence tools.
extern const char* const kPlainSequenceFilter;

}  // namespace seqforge
