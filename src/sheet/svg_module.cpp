// The SVG module: Qt's SVG writer behind a plain paint device.
#include <QSvgGenerator>

#include "sheet/svg_device.h"

extern "C" __attribute__((visibility("default"))) QPaintDevice* tavlo_make_svg_device(
    const SvgDeviceSettings* settings) {
  auto* generator = new QSvgGenerator;
  generator->setOutputDevice(settings->out);
  generator->setTitle(settings->title);
  generator->setSize(settings->size);
  generator->setViewBox(QRect(QPoint(0, 0), settings->size));
  generator->setResolution(settings->resolution);
  return generator;
}
