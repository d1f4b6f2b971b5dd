// Checks glTF files with the reference validator: every .gltf and .glb under the folders (or the files) named
// on the command line. Prints each file's errors and exits 1 when any file has one, so a content generator
// that starts writing invalid files fails the test run.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, extname, join, resolve } from 'node:path';
import { createRequire } from 'node:module';

const validator = createRequire(import.meta.url)('gltf-validator');
const Severities = ['error', 'warning', 'info', 'hint'];

function* GltfFiles(path) {
    if (statSync(path).isDirectory()) {
        for (const entry of readdirSync(path).sort()) yield* GltfFiles(join(path, entry));
    } else if (['.gltf', '.glb'].includes(extname(path).toLowerCase())) {
        yield path;
    }
}

async function Check(file) {
    const report = await validator.validateBytes(new Uint8Array(readFileSync(file)), {
        uri: file,
        maxIssues: 20,
        externalResourceFunction: (uri) =>
            Promise.resolve(new Uint8Array(readFileSync(resolve(dirname(file), decodeURIComponent(uri))))),
    });
    return report.issues.messages.filter((issue) => issue.severity === 0).map(
        (issue) => `${file}: ${Severities[issue.severity]} ${issue.code} at ${issue.pointer ?? '/'}: ${issue.message}`);
}

const roots = process.argv.slice(2);
if (roots.length === 0) {
    console.error('usage: node check.mjs FOLDER_OR_FILE...');
    process.exit(2);
}
let files = 0, failed = 0;
for (const root of roots) {
    for (const file of GltfFiles(root)) {
        ++files;
        let problems;
        try {
            problems = await Check(file);
        } catch (error) {
            problems = [`${file}: cannot be validated: ${error}`];
        }
        if (problems.length) ++failed;
        for (const line of problems) console.log(line);
    }
}
console.log(`glTF files checked: ${files}, with errors: ${failed}`);
process.exit(failed || files === 0 ? 1 : 0);
