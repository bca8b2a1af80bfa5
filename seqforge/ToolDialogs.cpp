/*
 * Converts the suite's pipe-separated filter text into Qt name filters and runs the main window's
 * shared open and save dialogs. Each run resets the title, filters, selected file and suffix, so
 * nothing carries over from the previous command.
 */
#include "ToolDialogs.h"

#include <QFileDialog>

#include "Pending_FrmCorvo.h"

namespace seqforge {

const char* const kPlainSequenceFilter =
    "Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;"
    "*.GbWithParts";

QStringList DialogFilters(const QString& Pairs) {
  const QStringList parts = Pairs.split(QLatin1Char('|'));
  QStringList out;
  // Parts are taken two at a time, and a trailing description without masks is dropped. Example:
  // "Text|*.txt; *.seq" gives "Text (*.txt *.seq)".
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
  // An index past the end falls back to the first filter, and a negative one is clamped to 0.
  if (!filters.isEmpty()) Dlg->selectNameFilter(filters.value(std::max(FilterIndex, 0), filters.first()));
  Dlg->selectFile(QString());
  Dlg->setDefaultSuffix(QString());
}

}  // namespace

QStringList RunOpenDialog(const QString& Title, const QString& Filter, int FilterIndex, bool Multiple) {
  QFileDialog* dlg = pending::MainOpenDialog();
  SetUp(dlg, Title, Filter, FilterIndex);
  dlg->setAcceptMode(QFileDialog::AcceptOpen);
  dlg->setFileMode(Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dlg->exec() != QDialog::Accepted) return {};
  return dlg->selectedFiles();
}

QString RunSaveDialog(const QString& Title, const QString& Filter, int FilterIndex, const QString& DefaultExt,
                      const QString& ProposedName) {
  QFileDialog* dlg = pending::MainSaveDialog();
  SetUp(dlg, Title, Filter, FilterIndex);
  dlg->setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type a name that does not exist yet.
  dlg->setFileMode(QFileDialog::AnyFile);
  dlg->setDefaultSuffix(DefaultExt);
  dlg->selectFile(ProposedName);
  // An accepted dialog with no selection also yields an empty string, so first() is never called
  // on an empty list.
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return {};
  return dlg->selectedFiles().first();
}

}  // namespace seqforge
