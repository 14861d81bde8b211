// Makes drawing.dxf with dxf-writer 1.18.4 (npm install dxf-writer@1.18 in a temporary folder,
// then NODE_PATH=<folder>/node_modules node make.js).
const fs = require("fs");
const Drawing = require("dxf-writer");
const d = new Drawing();
d.setUnits("Millimeters");
d.addLayer("center", Drawing.ACI.YELLOW, "DASHED");
d.addLayer("texts", Drawing.ACI.RED, "CONTINUOUS");
d.setActiveLayer("center");
d.drawCircle(60, 20, 15);
d.drawArc(60, 20, 25, 30, 150);
d.setActiveLayer("0");
d.drawLine(0, 0, 100, 50);
d.drawPolyline([[0, 60], [40, 60], [40, 90]], true);
d.drawPolyline3d([[0, 0, 0], [10, 0, 5], [10, 10, 12.5]]);
d.setActiveLayer("texts");
d.drawText(0, -20, 3.5, 0, "Ø25 ±0,1 °C Größe 温度");
d.drawText(0, -30, 5, 0, "plain note");
fs.writeFileSync(process.argv[2] || "drawing.dxf", d.toDxfString());
