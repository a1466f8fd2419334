#pragma once

class QPainter;
class QRect;
class QRegion;

namespace ks {

class CForm;
class CPictureCollection;

/// The background, the caption band, and those labels and pictures that touch `dirty`. The
/// changes of a frame are painted together, so the region may be far smaller than its bounds.
void PaintForm(QPainter& painter, const QRect& client, const QRegion& dirty, const CForm& form,
               const CPictureCollection& pictures);

} // namespace ks
