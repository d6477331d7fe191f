// Joins the fills, line ends and shadows to the layers that read and paint them.
#pragma once

namespace vrt {

void RegisterStyleClasses();

}  // namespace vrt
