#pragma once

// What a call reads from a success: set once per repository method, and
// read in one place beside the transfer (HttpClient::readAnswer). A page
// (declared HTML, or a body whose first non-blank character is "<") is no
// answer of any kind but bytes; an answer cut short is none either.
enum class AnswerKind {
    record,  // JSON read whole; nothing in it fails
    list,    // JSON read whole, a list with what stands beside its rows; nothing is no rows
    rows,    // a list decoded straight to its rows (jsonDecodeRows); nothing is no rows
    value,   // a number or a word: text is kept as text, nothing as the empty text
    nothing, // a write, read for an id at most: JSON, text or nothing; an
             // empty body declared JSON is a lost answer
    file,    // a file's bytes: nothing, JSON, text or a page is not the file
    bytes,   // the bytes as they came, a page too (a print page, a web page's download)
};

// The kind of file a download asks for, told by its first bytes.
enum class FileKind {
    any,
    spreadsheet, // a zip ("PK")
    pdf,         // "%PDF"
    picture,     // one Qt can read
    scan,        // a picture or a PDF
    dump,        // a backup: neither JSON, declared text nor a page
};
