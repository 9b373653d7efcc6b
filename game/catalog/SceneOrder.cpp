/*
 * Turns scene numbers, class names and table rows into one another, taking a row's index in
 * kActivityTable as its scene number, so the order of the rows is the play order.
 */
#include "catalog/SceneOrder.h"

#include "catalog/ActivityTable.h"
#include "core/Log.h"

#include <cstdlib>
#include <string>

int sceneCount() {
    return kSceneCount;
}

bool isSceneNumber(int n) {
    return n >= 0 && n < kSceneCount;
}

std::string_view activityClass(int sceneNumber) {
    return kActivityTable[sceneNumber].className;
}

const ActivityTraits& activityRow(std::string_view className) {
    for (const ActivityTraits& row : kActivityTable)
        if (row.className == className) return row;
    rt::log("%s: no row of the activity table (game/catalog/ActivityTable.h) names this class; add its row",
            std::string(className).c_str());
    std::abort();
}

int sceneNumberOf(const ActivityTraits& row) {
    if (row.standsInFor >= 0) return row.standsInFor;
    // Compares addresses, not contents: a copy of a table row gets -1 unless its standsInFor is
    // set.
    for (int n = 0; n < kSceneCount; ++n)
        if (&kActivityTable[n] == &row) return n;
    return -1;
}

std::string_view classAfter(int sceneNumber) {
    // With 10 rows, 8 leads to row 9, while 9 and -1 both lead to the hub.
    return isSceneNumber(sceneNumber) && isSceneNumber(sceneNumber + 1) ? activityClass(sceneNumber + 1)
                                                                        : kHubClass;
}

std::string_view nextClassOf(const ActivityTraits& row) {
    return classAfter(sceneNumberOf(row));
}
