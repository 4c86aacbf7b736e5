#include "backups/report_texts.hpp"

namespace vantor {

const ReportTexts& reportTexts() {
    static const ReportTexts german;
    return german;
}

}  // namespace vantor
