#!/usr/bin/env python3
"""Fails when a co_await expression builds a temporary that has a destructor.

GCC 12 destroys such a temporary twice (once at the suspension, once at the
end of the full expression). The fix is to name the value in a local first and
co_await with the local. Without a C++ parser this check is conservative text
work: from each co_await to the end of its expression it looks for

  - a lambda (its closure is a temporary, and so is the std::function made of it),
  - a braced temporary ({} or Type{...} as an argument),
  - a value of a type with a destructor built in place: QStringLiteral("x"),
    QString(), QString::number(n), QVariantMap(), QJsonObject(), QPointer(this),
    std::function<...>(...), and the like.

It cannot see a bare string literal handed to a QString parameter nor a call
that returns a value; keep those out of co_await expressions by the same rule.
Run with the folders to read (the App's sources and the modules').
"""
import os
import re
import sys

CO_AWAIT = re.compile(r'\bco_await\b')
# Types with a destructor that the code base builds in place as arguments.
BUILT_TYPES = (r'QString|QStringLiteral|QStringList|QByteArray|QByteArrayLiteral|QVariant|QVariantMap|'
               r'QVariantList|QVariantHash|QJsonObject|QJsonArray|QJsonValue|QJsonDocument|QUrl|QUrlQuery|'
               r'QList|QMap|QHash|QSet|QPointer|QSharedPointer|std::function|std::string|std::vector|'
               r'std::shared_ptr|std::unique_ptr|std::make_shared|std::make_unique')
BUILT = re.compile(r'(?<![\w:])(' + BUILT_TYPES + r')\s*(<[^;{}]*?>)?\s*(::\s*\w+\s*)?[({]')
# A u"..."_s literal is a QString too.
STRING_UDL = re.compile(r'"\s*_s\b')


def blank_comments_and_strings(text):
    """Comments become spaces, string and character literals keep their quotes
    around x's, so positions and line numbers stay as they were."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text[i] in '"\'':
            quote = text[i]
            j = i + 1
            while j < n and text[j] != quote and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(quote + 'x' * (min(j, n) - i - 1) + (quote if j < n else ''))
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def expression_after(text, start):
    """The text from start to the end of the expression it is in: a ; or , at
    its own depth, or the bracket that closes around it."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                break
            depth -= 1
        elif c in ';,' and depth == 0:
            break
        i += 1
    return text[start:i]


def has_lambda(expression):
    for match in re.finditer(r'\[', expression):
        before = expression[:match.start()].rstrip()
        # A subscript follows a name or a closing bracket; a lambda does not.
        if before and (before[-1].isalnum() or before[-1] in '_)]>'):
            continue
        close = expression.find(']', match.end())
        if close < 0:
            continue
        after = expression[close + 1:].lstrip()
        if after.startswith(('(', '{', 'mutable', '->')):
            return True
    return False


def faults_in(expression):
    faults = []
    if has_lambda(expression):
        faults.append('a lambda')
    elif '{' in expression:
        faults.append('a braced temporary')
    built = BUILT.search(expression)
    if built:
        faults.append(f'a {built.group(1)} in place')
    elif STRING_UDL.search(expression):
        faults.append('a QString literal in place')
    return faults


def check_text(text):
    """(line, what) for every co_await expression that builds a temporary."""
    clean = blank_comments_and_strings(text)
    found = []
    for match in CO_AWAIT.finditer(clean):
        expression = expression_after(clean, match.end())
        for what in faults_in(expression):
            found.append((clean.count('\n', 0, match.start()) + 1, what))
    return found


def check(folders):
    faults = []
    for root in folders:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if not name.endswith(('.h', '.cpp')):
                    continue
                full = os.path.join(folder, name)
                with open(full, encoding='utf-8') as f:
                    text = f.read()
                for line, what in check_text(text):
                    faults.append(f'{os.path.relpath(full)}:{line}: co_await expression builds {what}; '
                                  'name it in a local first')
    return faults


def main():
    folders = sys.argv[1:] or [os.path.join(os.path.dirname(__file__), '..', '..', name)
                               for name in ('app', 'modules')]
    faults = check(folders)
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} temporaries in co_await expressions')
        return 1
    print('co_await: no temporary')
    return 0


if __name__ == '__main__':
    sys.exit(main())
