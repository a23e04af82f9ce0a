// Priority classes of hand-made result sheets.
#include "support/priority_classes.h"

namespace lumbrix::testing {

// Frees the old arrays and fills new ones in the caller's order. The old pointers must be null or
// come from new[]. An empty list leaves a count of zero with allocated, zero-length arrays.
void SetPriorityClasses(Chromosome& sheet, const PriorityClasses& classes) {
    delete[] sheet.PriorityClassValue;
    delete[] sheet.PriorityClassArea;
    sheet.PriorityClassCount = static_cast<int32_t>(classes.size());
    sheet.PriorityClassValue = new int32_t[classes.size()];
    sheet.PriorityClassArea = new double[classes.size()];
    for (size_t i = 0; i < classes.size(); ++i) {
        sheet.PriorityClassValue[i] = classes[i].first;
        sheet.PriorityClassArea[i] = classes[i].second;
    }
}

}  // namespace lumbrix::testing
