#pragma once
// A picture of how a chromatogram's samples and its base cells point at each other, for
// tracking down peak-to-base link faults: the four traces, every linked sample with its base,
// the row of cells and the row of linked samples, and optionally a line for each link.
#include <QImage>

#include <string>

class TBrikAbstract;

// XMultiplier pixels a sample, 300 pixels high, traces divided by YDivider (at least 1).
QImage ChromaDebugPicture(const TBrikAbstract& Brk, bool ShowLinks, int YDivider, int XMultiplier);
// Saves the picture as BMP to SaveTo (or beside the sample's file, with ".bmp") through a
// temporary file; false when it cannot be written or when the target is the sample's own file.
bool SaveChromaDebugPicture(const TBrikAbstract& Brk, const std::string& SaveTo, bool ShowLinks, int YDivider,
                            int XMultiplier);
