// Reads DWG files with LibreDWG (compiled to WebAssembly) and prints, one JSON object a line, each
// file's warning bits and its objects counted by DXF name, entities ("E:") apart from the other
// objects ("O:"). The folder holding node_modules/@mlightcad/libredwg-web is the first argument.
//   node libredwg-read.mjs NODE_DIR FILE...
import fs from 'fs';
import path from 'path';
import { pathToFileURL } from 'url';

const [nodeDir, ...files] = process.argv.slice(2);
const wasm = path.join(nodeDir, 'node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js');
const { default: createModule } = await import(pathToFileURL(wasm).href);
const dwg = await createModule();
// Entities have the supertype 0 in LibreDWG's object records.
const kEntity = 0;

for (const file of files) {
  const result = { file, error: null, counts: {} };
  try {
    dwg.FS.writeFile('/input.dwg', fs.readFileSync(file));
    const read = dwg.dwg_read_file('/input.dwg');
    result.error = read.error;
    if (read.data) {
      const objects = dwg.dwg_get_num_objects(read.data);
      for (let i = 0; i < objects; i++) {
        const object = dwg.dwg_get_object(read.data, i);
        if (!object) continue;
        const kind = dwg.dwg_object_get_supertype(object) === kEntity ? 'E:' : 'O:';
        const name = kind + dwg.dwg_object_get_dxfname(object);
        result.counts[name] = (result.counts[name] || 0) + 1;
      }
      dwg.dwg_free(read.data);
    }
    dwg.FS.unlink('/input.dwg');
  } catch (e) {
    result.failure = String(e);
  }
  console.log(JSON.stringify(result));
}
