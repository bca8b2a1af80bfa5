#pragma once
// What the windows of the settings, tasks and tools share: naming controls, guarded handlers, the main window's open and save dialogs, set up anew for each
// command with the suite's filter texts ("Description|mask;mask|Description|mask"), and the
// bounds each tool keeps in its section of the settings file.
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <exception>

#include "cIO.h"

class QWidget;

namespace seqforge {

inline void Name(QObject* Object, const char* ObjectName) { Object->setObjectName(QString::fromLatin1(ObjectName)); }

// Runs a command handler so that nothing it throws leaves the event handler: the user is told.
template <typename F>
void Guarded(F&& Handler) {
  try {
    Handler();
  } catch (const std::exception& e) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
  }
}

// The filter text as Qt name filters: "Description (mask mask)".
QStringList DialogFilters(const QString& Pairs);
// Runs the open dialog; the chosen files, empty on cancel. FilterIndex counts from 0.
QStringList RunOpenDialog(const QString& Title, const QString& Filter, int FilterIndex, bool Multiple);
// Runs the save dialog; the chosen name ("" on cancel) with DefaultExt added when it has none.
QString RunSaveDialog(const QString& Title, const QString& Filter, int FilterIndex, const QString& DefaultExt,
                      const QString& ProposedName);

// The tool's MDI frame gets "Top", "Left", "Width", "Height" of Section (Default where a key
// is missing); with OnlyWhenStored nothing changes unless the key StoredKey is there (names are
// compared ignoring case). A missing settings file changes nothing.
void ReadToolBounds(QWidget* Window, const char* Section, const QRect& Default, bool OnlyWhenStored,
                    const char* StoredKey = "Top");
// The frame's bounds into Section; a settings file that cannot be written is passed over.
void WriteToolBounds(QWidget* Window, const char* Section);

// "Plain sequences (FASTA, SEQ, TXT, GBK)|..." of the sequence tools.
extern const char* const kPlainSequenceFilter;

}  // namespace seqforge
