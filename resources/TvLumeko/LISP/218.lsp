
;;{{Tolven BOMLumeko Start
;; Loads a linetype the drawing lacks from a linetype file (ByLayer, ByBlock and Continuous
;; always exist).
(defun TvVantrelCheckLType (LTypeName LTypeFile)
  (if (and (not (tblsearch "LTYPE" LTypeName))
           (not (member LTypeName '("ByLayer" "ByBlock" "Continuous"))))
    (TvLoadLType LTypeName LTypeFile)
  )
)
;; Gives the entity of the handle a layer, a colour and, unless it is ByLayer, a linetype.
(defun TvVantrelChangeAttrib (handle layer color linetype / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (assoc 62 elist)
    (setq elist (subst (cons 62 color) (assoc 62 elist) elist))
    (setq elist (append elist (list (cons 62 color))))
  )
  (if (/= linetype "ByLayer")
    (if (assoc 6 elist)
      (setq elist (subst (cons 6 linetype) (assoc 6 elist) elist))
      (setq elist (append elist (list (cons 6 linetype))))
    )
  )
  (setq elist (subst (cons 8 layer) (assoc 8 elist) elist))
  (entmod elist)
  (entupd ent)
)
;; Attaches the BOM data (ID, name and memo as 1000 groups) under the application idxdata;
;; an entity is tagged only with a non-empty ID.
(defun TvVantrelBOMData (handle datalist idxdata / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (not (tblsearch "appid" "VANTREL"))
    (regapp idxdata)
  )
  (setq elist (append elist (list (list -3 (cons idxdata datalist)))))
  (if (/= (cdr (car datalist)) "")
    (progn
      (entmod elist)
      (entupd ent)
    )
  )
)
;; True when the folder given to a routine is a text; otherwise a warning names the routine's
;; BOM record file and the routine draws nothing. A folder without that file gets a warning of
;; its own, and the routine draws what then carries no BOM data.
(defun TvVantrelBOMFolderp (folder file nofolder nofile)
  (if (eq (type folder) 'STR)
    (progn
      (if (not (findfile (strcat folder file)))
        (princ (strcat "\n" nofile ": " file))
      )
      T
    )
    (progn (princ (strcat "\n" nofolder ": " file)) nil)
  )
)

