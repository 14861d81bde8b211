// Makes drawing.dxf with makerjs 0.19.2 (npm install makerjs@0.19 in a temporary folder,
// then NODE_PATH=<folder>/node_modules node make.js).
const fs = require("fs");
const makerjs = require("makerjs");
const model = {
  paths: {
    line: new makerjs.paths.Line([0, 0], [100, 50]),
    circle: new makerjs.paths.Circle([60, 20], 15),
    arc: new makerjs.paths.Arc([60, 20], 25, 30, 150),
  },
  models: {
    square: new makerjs.models.Rectangle(40, 30),
  },
  units: makerjs.unitType.Millimeter,
};
model.paths.circle.layer = "center";
model.paths.arc.layer = "center";
model.models.square.origin = [0, 60];
makerjs.model.addCaption(model, "Ø25 ±0,1 °C Größe 温度", [0, -20], [60, -20]);
const options = { usePOLYLINE: true, fontSize: 3.5,
                  layerOptions: { center: { color: 2, lineType: "DASHED" } } };
fs.writeFileSync(process.argv[2] || "drawing.dxf", makerjs.exporter.toDXF(model, options));
