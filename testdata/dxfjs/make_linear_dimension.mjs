// Writes linear_dimension_mm.dxf with @tarikjabiri/dxf 2.9.0 (npm):
//   npm install @tarikjabiri/dxf@2.9 && node make_linear_dimension.mjs linear_dimension_mm.dxf
// A millimetre drawing with a 100 long line and its linear dimension 10
// above it; the library writes the dimension without a block and its
// "Standard" DIMSTYLE without values.
import { DxfWriter, Units, point3d } from "@tarikjabiri/dxf";
import { writeFileSync } from "node:fs";

const dxf = new DxfWriter();
dxf.setUnits(Units.Millimeters);
dxf.addLine(point3d(0, 0, 0), point3d(100, 0, 0));
dxf.addLinearDim(point3d(0, 0, 0), point3d(100, 0, 0), { offset: 10 });
writeFileSync(process.argv[2], dxf.stringify());
