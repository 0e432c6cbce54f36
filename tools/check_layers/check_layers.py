#!/usr/bin/env python3
"""Fails when a source of the App or of a module includes against its layers.

A file may include only its own layer and the layers below it; a page area
includes no other area's folder; nothing in the App includes a plug-in's Qt
implementation (only the host does). Modules sit above the App and may
include any of its layers, but no plug-in implementation either, save the
web panel, which brings the web view's own so that Qt WebEngine loads only
with it. Run with the App's source folder and, optionally, the modules'
(else the modules folder beside the App's).
"""
import os
import re
import sys

MODULES = 'modules/'
# The one module that may include a plug-in implementation, and which.
WEB_PANEL = MODULES + 'web_panel/'
WEB_VIEW_IMPLEMENTATION = re.compile(r'^(plugins/)?qt/[a-z_]*web_view_plugin\.h$')

# Lowest first. The first matching prefix names a file's layer.
LAYERS = [
    ('l10n', ['l10n/']),
    ('core', ['core/']),
    ('data', ['data/', 'domain/']),
    ('services', ['utils/']),
    ('kit', ['presentation/widgets/', 'presentation/theme/', 'presentation/resource/']),
    ('route names', ['presentation/route_names/']),
    ('shared', ['presentation/shared/']),
    ('features', ['presentation/pages/']),
    ('top', ['di/', 'routes/', '']),  # '' : main.cpp, kovra_app* at the root
    ('modules', [MODULES]),
]
RANK = {name: i for i, (name, _) in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PAGES = 'presentation/pages/'


def layer_of(path):
    for name, prefixes in LAYERS:
        for prefix in prefixes:
            if prefix == '':
                if '/' not in path:
                    return name
            elif path.startswith(prefix):
                return name
    return None


def area_of(path):
    if not path.startswith(PAGES):
        return None
    rest = path[len(PAGES):]
    return rest.split('/', 1)[0] if '/' in rest else None


def plugin_implementation_allowed(path, target):
    return path.startswith(WEB_PANEL) and WEB_VIEW_IMPLEMENTATION.match(target) is not None


def collect(root, prefix, sources):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                full = os.path.join(folder, name)
                sources[prefix + os.path.relpath(full, root)] = full


def check(app_dir, modules_dir=None):
    sources = {}
    collect(app_dir, '', sources)
    if modules_dir and os.path.isdir(modules_dir):
        collect(modules_dir, MODULES, sources)
    faults = []
    for path, full in sorted(sources.items()):
        own = layer_of(path)
        if own is None:
            faults.append(f'{path}: lies in no layer')
            continue
        if own == 'features' and not area_of(path):
            faults.append(f'{path}: a page file outside an area folder')
        with open(full, encoding='utf-8') as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            if target.startswith(('qt/', 'plugins/qt/')):
                if plugin_implementation_allowed(path, target):
                    continue
                faults.append(f'{path}: includes the plug-in implementation "{target}"')
                continue
            here = os.path.normpath(os.path.join(os.path.dirname(path), target))
            if here in sources:
                resolved = here
            elif target in sources or target.startswith('l10n/'):
                resolved = target
            else:
                continue  # Qt, plug-in interfaces, generated moc files
            theirs = layer_of(resolved)
            if RANK[theirs] > RANK[own]:
                faults.append(f'{path} ({own}) includes {resolved} ({theirs}), a higher layer')
            a, b = area_of(path), area_of(resolved)
            if a and b and a != b:
                faults.append(f'{path} (area {a}) includes {resolved} of area {b}')
    return faults


def main():
    app_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', '..', 'app')
    modules_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(app_dir, '..', 'modules')
    if not os.path.isdir(modules_dir):
        print(f'no modules folder at {modules_dir}')
        return 1
    faults = check(app_dir, modules_dir)
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} layering faults')
        return 1
    print('layers: no fault')
    return 0


if __name__ == '__main__':
    sys.exit(main())
