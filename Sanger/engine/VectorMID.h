#pragma once
// Recognition of a multiplex identifier (a known tag) at a fixed place of a read, by the overlap
// test of the aligner. Kept beside the aligner; the vector list itself lives with the samples.
#include <string>

#include "VectorProcessing.h"

// Length of the first active entry of Detector whose sequence matches the piece of Sequence
// that starts at ClipLeft (1-based) and has the entry's length; 0 when none does.
int SequenceDetectMID(const TVectorDetector& Detector, const std::string& Sequence, int ClipLeft);
