#pragma once
// Registers the UI widget types under the names scene files use: Canvas, Image, Text,
// Button, Slider.
namespace platform {

void RegisterUiComponents();

}  // namespace platform
