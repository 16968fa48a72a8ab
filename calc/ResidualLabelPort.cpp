#include "calc/ResidualLabelPort.h"

namespace calc {

namespace {
ResidualLabelPort* residualLabel = nullptr;
} // namespace

ResidualLabelPort* ResidualLabel() {
    return residualLabel;
}

void SetResidualLabelPort(ResidualLabelPort* port) {
    residualLabel = port;
}

} // namespace calc
