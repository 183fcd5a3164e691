#pragma once

class QPainter;

// The drawings behind the icon resources. Each paints on a 32 x 32 grid that
// the caller has scaled to the pixmap; outlines snap to the device pixels.
namespace icon_draw {

void DrawCard(QPainter& p);
void DrawTitleBoard(QPainter& p);
void DrawCalendar(QPainter& p);
void DrawVideocassette(QPainter& p);
void DrawIndexFinger(QPainter& p);
void DrawClock(QPainter& p);
void DrawPen(QPainter& p);
void DrawMan(QPainter& p);
void DrawWoman(QPainter& p);
void DrawChild(QPainter& p);
void DrawChair(QPainter& p);
void DrawMask1(QPainter& p);
void DrawMask2(QPainter& p);
void DrawThumbUp(QPainter& p);
void DrawProhibition(QPainter& p);
void DrawPeacock(QPainter& p);
void DrawEarphone(QPainter& p);
void DrawFilm(QPainter& p);
void DrawUpdate(QPainter& p);
void DrawMagnifyingGlass(QPainter& p);
void DrawBook(QPainter& p);
void DrawConversion(QPainter& p);
void DrawUpperLower(QPainter& p);
void DrawEye(QPainter& p);
void DrawPrinter(QPainter& p);
void DrawLabels(QPainter& p);

}  // namespace icon_draw
