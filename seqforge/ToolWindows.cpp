#include "ToolWindows.h"

#include <QFileDialog>

#include "CorvoAccess.h"
#include "cINIFile.h"
#include "VantorWinUtils.h"

#include <exception>

namespace seqforge {

const char* const kPlainSequenceFilter =
    "Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;"
    "*.GbWithParts";

QStringList DialogFilters(const QString& Pairs) {
  const QStringList parts = Pairs.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : masks) m = m.trimmed();
    out << parts[i] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

namespace {

void SetUp(QFileDialog* Dlg, const QString& Title, const QString& Filter, int FilterIndex) {
  Dlg->setWindowTitle(Title);
  const QStringList filters = DialogFilters(Filter);
  Dlg->setNameFilters(filters);
  if (!filters.isEmpty()) Dlg->selectNameFilter(filters.value(std::max(FilterIndex, 0), filters.first()));
  Dlg->selectFile(QString());
  Dlg->setDefaultSuffix(QString());
}

}  // namespace

QStringList RunOpenDialog(const QString& Title, const QString& Filter, int FilterIndex, bool Multiple) {
  QFileDialog* dlg = access::MainOpenDialog();
  SetUp(dlg, Title, Filter, FilterIndex);
  dlg->setAcceptMode(QFileDialog::AcceptOpen);
  dlg->setFileMode(Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dlg->exec() != QDialog::Accepted) return {};
  return dlg->selectedFiles();
}

QString RunSaveDialog(const QString& Title, const QString& Filter, int FilterIndex, const QString& DefaultExt,
                      const QString& ProposedName) {
  QFileDialog* dlg = access::MainSaveDialog();
  SetUp(dlg, Title, Filter, FilterIndex);
  dlg->setAcceptMode(QFileDialog::AcceptSave);
  dlg->setFileMode(QFileDialog::AnyFile);
  dlg->setDefaultSuffix(DefaultExt);
  dlg->selectFile(ProposedName);
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return {};
  return dlg->selectedFiles().first();
}

void ReadToolBounds(QWidget* Window, const char* Section, const QRect& Default, bool OnlyWhenStored,
                    const char* StoredKey) {
  QWidget* frame = access::FrameOf(Window);
  // A frame the MDI area shows maximised (beside a maximised window) fills the area as it is:
  // stored bounds would leave it maximised, without title bar, and out of place.
  if (frame->isMaximized()) return;
  try {
    TVantorIniFile ini = TVantorIniFile::CreateR(Section);
    if (OnlyWhenStored && !ini.ValueExists(Section, StoredKey)) return;
    frame->move(ini.ReadInteger(Section, "Left", Default.left()), ini.ReadInteger(Section, "Top", Default.top()));
    frame->resize(ini.ReadInteger(Section, "Width", Default.width()), ini.ReadInteger(Section, "Height", Default.height()));
  } catch (const std::exception&) {
    // No settings to read: the window keeps its own bounds.
  }
  vantor::FitToScreen(frame);
}

void WriteToolBounds(QWidget* Window, const char* Section) {
  try {
    const QRect r = access::FrameOf(Window)->geometry();
    TVantorIniFile ini = TVantorIniFile::CreateW(Section);
    ini.WriteInteger(Section, "Top", r.top());
    ini.WriteInteger(Section, "Left", r.left());
    ini.WriteInteger(Section, "Width", r.width());
    ini.WriteInteger(Section, "Height", r.height());
  } catch (const std::exception&) {
    // The window simply forgets its place.
  }
}

}  // namespace seqforge
