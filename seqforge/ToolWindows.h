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

// Where a tool window opens: "Top", "Left", "Width", "Height" of Section (Default where a key is
// missing; names compared ignoring case). With StoredKey nothing is read unless that key is there,
// and the frame keeps its place (taking Default's size when SizeWhenNotStored). Without Section
// the frame keeps its size and opens centred in the MDI area. FitToMain also keeps it inside the
// main window's client area. A missing settings file reads as nothing stored.
struct RToolBounds {
  const char* Section = nullptr;
  QRect Default;
  const char* StoredKey = nullptr;
  bool SizeWhenNotStored = false;
  bool FitToMain = false;
};
// Gives the tool window (from its constructor) the bounds it opens with. They go to its MDI frame
// once, before the frame is first shown (PlaceTool): a frame sized once shown may already be
// maximised, and would then stay maximised at that size, out of place and without title bar. A
// window shown without an MDI frame gets them when it is first shown.
void KeepToolBounds(QWidget* Tool, const RToolBounds& Bounds);
// Puts the tool's registered bounds on its frame, inside the MDI area, unless done already.
void PlaceTool(QWidget* Tool);
// The frame's bounds into Section. A maximised or minimised frame writes nothing: its size then
// is the MDI area's or an icon's, not the window's. A settings file that cannot be written is
// passed over.
void WriteToolBounds(QWidget* Window, const char* Section);

// "Plain sequences (FASTA, SEQ, TXT, GBK)|..." of the sequence tools.
extern const char* const kPlainSequenceFilter;

}  // namespace seqforge
