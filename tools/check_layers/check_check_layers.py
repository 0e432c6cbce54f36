#!/usr/bin/env python3
"""The layer check must refuse each kind of fault and pass a sound tree."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CASES = [
    # (name, {path: include}, expected fault fragment or None)
    ('sound tree', {'presentation/pages/a/x/x_page.cpp': 'presentation/shared/s.h',
                    'presentation/shared/s.h': 'presentation/widgets/w.h',
                    'presentation/widgets/w.h': 'core/c.h',
                    'core/c.h': 'l10n/app_localizations.h'}, None),
    ('core includes data', {'core/c.h': 'data/d.h', 'data/d.h': None}, 'a higher layer'),
    ('kit includes a page', {'presentation/widgets/w.cpp': 'presentation/pages/a/x/x.h',
                             'presentation/pages/a/x/x.h': None}, 'a higher layer'),
    ('services include shared', {'utils/u.cpp': 'presentation/shared/s.h',
                                 'presentation/shared/s.h': None}, 'a higher layer'),
    ('area includes area', {'presentation/pages/a/x/x.cpp': 'presentation/pages/b/y/y.h',
                            'presentation/pages/b/y/y.h': None}, 'of area b'),
    ('route names across areas', {'presentation/pages/a/x/x.cpp': 'presentation/route_names/b_route_names.h',
                                  'presentation/shared/s.cpp': 'presentation/route_names/b_route_names.h',
                                  'routes/r.cpp': 'presentation/pages/b/b_routes.h',
                                  'presentation/route_names/b_route_names.h': None,
                                  'presentation/pages/b/b_routes.h': None}, None),
    ('area includes another area\'s route entries', {'presentation/pages/a/x/x.cpp': 'presentation/pages/b/b_routes.h',
                                                     'presentation/pages/b/b_routes.h': None}, 'of area b'),
    ('kit includes route names', {'presentation/widgets/w.cpp': 'presentation/route_names/b_route_names.h',
                                  'presentation/route_names/b_route_names.h': None}, 'a higher layer'),
    ('route names include shared', {'presentation/route_names/b_route_names.h': 'presentation/shared/s.h',
                                    'presentation/shared/s.h': None}, 'a higher layer'),
    ('shared includes an area\'s route entries', {'presentation/shared/s.cpp': 'presentation/pages/b/b_routes.h',
                                                  'presentation/pages/b/b_routes.h': None}, 'a higher layer'),
    ('area includes another area\'s routes source', {'presentation/pages/a/x/x.cpp': 'presentation/pages/b/b_routes.cpp',
                                                    'presentation/pages/b/b_routes.cpp': None}, 'of area b'),
    ('plug-in implementation', {'core/c.cpp': 'qt/qt_web_view_plugin.h'}, 'plug-in implementation'),
    ('page outside an area', {'presentation/pages/loose.h': None}, 'outside an area'),
    # Paths under modules/ are the modules' sources, the rest the App's.
    ('module includes the App', {'modules/pages/p.cpp': 'presentation/pages/a/x/x_page.h',
                                 'modules/pages/q.cpp': 'routes/r.h',
                                 'presentation/pages/a/x/x_page.h': None, 'routes/r.h': None}, None),
    ('module includes its own header', {'modules/pages/p.cpp': 'p.h', 'modules/pages/p.h': None}, None),
    ('module includes a plug-in implementation',
     {'modules/pages/p.cpp': 'qt/qsettings_store_plugin.h'}, 'plug-in implementation'),
    ('module includes a plug-in implementation by its full path',
     {'modules/pages/p.cpp': 'plugins/qt/qsettings_store_plugin.h'}, 'plug-in implementation'),
    ('module includes the web view outside the web panel',
     {'modules/pages/p.cpp': 'qt/qt_web_view_plugin.h'}, 'plug-in implementation'),
    ('web panel includes the web view', {'modules/web_panel/w.cpp': 'qt/qt_web_view_plugin.h'}, None),
    ('web panel includes the loadable web view',
     {'modules/web_panel/w.cpp': 'qt/loadable_web_view_plugin.h'}, None),
    ('web panel includes another plug-in implementation',
     {'modules/web_panel/w.cpp': 'qt/keychain_secure_store_plugin.h'}, 'plug-in implementation'),
    ('App includes a module', {'routes/r.cpp': 'modules/pages/p.h', 'modules/pages/p.h': None},
     'a higher layer'),
    ('App includes the web view', {'core/c.cpp': 'qt/qt_web_view_plugin.h'}, 'plug-in implementation'),
]


def main():
    failed = 0
    for name, files, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            app_dir = os.path.join(root, 'app')
            os.makedirs(app_dir)
            for path, include in files.items():
                full = os.path.join(root, path) if path.startswith('modules/') else os.path.join(app_dir, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, 'w') as f:
                    f.write(f'#include "{include}"\n' if include else '#pragma once\n')
            faults = check_layers.check(app_dir, os.path.join(root, 'modules'))
        ok = (not faults) if expected is None else any(expected in f for f in faults)
        print(('PASS' if ok else 'FAIL') + f': {name}' + ('' if ok else f' {faults}'))
        failed += not ok
    print(f'{len(CASES) - failed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
