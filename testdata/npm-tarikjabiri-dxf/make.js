// Makes drawing.dxf with @tarikjabiri/dxf 2.9.0 (npm install @tarikjabiri/dxf@2.9 in a temporary folder,
// then NODE_PATH=<folder>/node_modules node make.js).
const fs = require("fs");
const { DxfWriter, point3d, Units, LWPolylineFlags } = require("@tarikjabiri/dxf");
const dxf = new DxfWriter();
dxf.setUnits(Units.Millimeters);
dxf.addLayer("center", 2, "DASHED");
dxf.addLayer("texts", 1, "Continuous");
dxf.addLine(point3d(0, 0, 0), point3d(100, 50, 0));
dxf.addLWPolyline([{ point: point3d(0, 60) }, { point: point3d(40, 60), bulge: 0.5 }, { point: point3d(40, 90) }],
                  { flags: LWPolylineFlags.Closed });
dxf.addPolyline3D([{ point: point3d(0, 0, 0) }, { point: point3d(10, 0, 5) }, { point: point3d(10, 10, 12.5) }]);
dxf.addCircle(point3d(60, 20, 0), 15, { layerName: "center" });
dxf.addArc(point3d(60, 20, 0), 25, 30, 150, { layerName: "center" });
dxf.addText(point3d(0, -20, 0), 3.5, "Ø25 ±0,1 °C Größe 温度", { layerName: "texts" });
dxf.addText(point3d(0, -30, 0), 5, "plain note", { layerName: "texts" });
dxf.addLinearDim(point3d(0, 0, 0), point3d(100, 0, 0), { offset: 10 });
fs.writeFileSync(process.argv[2] || "drawing.dxf", dxf.stringify());
