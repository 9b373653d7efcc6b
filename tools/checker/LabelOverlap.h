// The labels of a placeholder pack that a parent cannot read: in each scene file of the pack, at its
// first frame, a label covered by a picture drawn above it (both shown), or lying over another label, or
// coming within two points of either. The pack generator writes where each picture's label is
// (labels.json); a pack without that index (a studio's own art) has no labels to check.
#pragma once

#include <string>
#include <vector>

struct LabelReport {
    bool indexed = false;       // the pack has labels.json
    int scenes = 0, labels = 0; // checked
    std::vector<std::string>
        overlaps; // "poolCleaning.csb: 'dirty water' (bg/dirtyWater) under 'leaves' (dumy_0)"
};

LabelReport checkLabels(const std::string& packDir);
