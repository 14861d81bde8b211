// Makes images_hatch.dxf with @tarikjabiri/dxf 2.9.0 (npm install @tarikjabiri/dxf@2.9 in a temporary folder,
// then NODE_PATH=<folder>/node_modules node make_images_hatch.js).
const fs = require("fs");
const { DxfWriter, point3d, HatchBoundaryPaths, HatchPredefinedPatterns } = require("@tarikjabiri/dxf");
const dxf = new DxfWriter();
// Two pictures of one file: the library gives each its own IMAGEDEF.
dxf.addImage("site.png", "site", point3d(0, 0, 0), 600, 400, 1, 0);
dxf.addImage("site.png", "site", point3d(700, 0, 0), 600, 400, 0.5, 0);
// A hatch whose boundary paths are left for later: none in the file.
dxf.addHatch(new HatchBoundaryPaths(), { name: HatchPredefinedPatterns.ANSI31, angle: 45, scale: 2 });
fs.writeFileSync(process.argv[2] || "images_hatch.dxf", dxf.stringify());
