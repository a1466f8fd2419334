#pragma once

class QPainter;
class QRect;

namespace ks {

class CForm;
class CPictureCollection;

/// The background, the caption band, and those labels and pictures that touch `dirty`.
void PaintForm(QPainter& painter, const QRect& client, const QRect& dirty, const CForm& form,
               const CPictureCollection& pictures);

} // namespace ks
