// The save slots are kept in the browser's IndexedDB by the page
// (web/zandrix-page.js), each collection's on its own, read when a collection
// starts and written whole at every save.
