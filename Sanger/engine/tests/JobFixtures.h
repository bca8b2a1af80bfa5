#pragma once
// Jobs built by hand for the job tests: lines of given bases placed at given offsets, with the
// cell accessors that only the consensus and the grid reach made visible.
#include <memory>
#include <string>
#include <vector>

#include "AsmJobAbstract.h"

namespace jobfix {

struct TOpenJob : TAsmJobAbst {
  using TAsmJobAbst::getBase;
  using TAsmJobAbst::getCntgBase;
  using TAsmJobAbst::getSnpOrig;
  using TAsmJobAbst::setBase;
};

// A sample line: Bases at Offset, named Name; cells outside GoodStart..GoodEnd (1-based, 0 for
// the whole read) are trimmed; every cell gets quality value QV, and QVExist is QV > 0.
std::unique_ptr<TBrikObjEx> Line(const std::string& Bases, int Offset, const std::string& Name, int QV = 30,
                                 int GoodStart = 0, int GoodEnd = 0);
std::unique_ptr<TBrikObjEx> RefLine(const std::string& Bases, int Offset, const std::string& Name);
std::unique_ptr<TBrikObjEx> ContigLine(const std::string& Bases, const std::string& FileName = "");

// Bases of every line as the grid shows them: one text per line, '~' where a line has no base.
std::vector<std::string> MatrixText(const TOpenJob& Job);

}  // namespace jobfix
